# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
PREFIX ?= /usr/local
# Build folders are configured for Ninja (see tools/configure.sh).
CONFIGURE = bash tools/configure.sh

.PHONY: deps run install build-installed test debug-build test-plain test-other-fonts \
	test-isa-symbols test-emulated test-sanitize test-fuzz test-install tsan bench format

deps:
	@bash tools/install-deps.sh

run: build-installed
	$(BUILD)/relwithdebinfo/bin/glyphcast

# The program as users get it, installed under PREFIX: the program in bin, its decoding
# helper in libexec/glyphcast, the desktop entry and the icons in share.
install: build-installed
	cmake --install $(BUILD)/relwithdebinfo --prefix $(PREFIX)

build-installed: deps
	$(CONFIGURE) $(BUILD)/relwithdebinfo -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/relwithdebinfo -j$(JOBS) --target glyphcast glyphcast-decode glyphcast_icons

# Every test phase below, each with its output in $(BUILD)/logs, then a summary: each
# phase passed, failed or skipped, and its time, after the output of what failed. A phase
# runs after another one failed, unless it needs that one's build. Fails when any phase
# did not pass.
test: deps
	@bash tools/test-phases.sh $(BUILD)

debug-build: deps
	$(CONFIGURE) $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(BUILD)/debug -j$(JOBS)

test-plain: debug-build
	cd $(BUILD)/debug && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# The plain build's tests once more with another default monospace face, and the art
# compared byte for byte with the art under the machine's own fonts.
test-other-fonts: debug-build
	bash tools/test-other-fonts.sh $(BUILD)/debug $(JOBS)

# Only the kernel entry points leave the AVX2 and AVX-512 objects, in the Debug build and
# in the RelWithDebInfo build that users get (its engine library is all the check reads).
test-isa-symbols: deps debug-build
	$(CONFIGURE) $(BUILD)/relwithdebinfo -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/relwithdebinfo -j$(JOBS) --target engine
	bash tools/check-isa-symbols.sh $(BUILD)/debug $(BUILD)/relwithdebinfo

# The engine tests and the text tool on processors without AVX-512 or AVX, under qemu-user.
test-emulated: deps debug-build
	bash tools/check-emulated-cpus.sh $(BUILD)/debug

test-sanitize: deps
	$(CONFIGURE) $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DGC_SANITIZE=ON
	cmake --build $(BUILD)/asan -j$(JOBS)
	cd $(BUILD)/asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# A short run of the fuzzer on the reader of the decoding helper's answer (clang only).
test-fuzz: deps
	CC=clang CXX=clang++ $(CONFIGURE) $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=Debug -DGC_FUZZ=ON
	cmake --build $(BUILD)/fuzz -j$(JOBS) --target decode_answer_fuzzer
	cd $(BUILD)/fuzz && ctest --output-on-failure -L fuzz

# Installs into a temporary prefix and drives the installed program from its desktop entry
# on an X server of its own, as an unprivileged user.
test-install: build-installed
	bash tests/install/install_and_drive.sh $(BUILD)/relwithdebinfo

# The conversion's threading under the thread sanitizer.
tsan: deps
	$(CONFIGURE) $(BUILD)/tsan -DCMAKE_BUILD_TYPE=Debug -DGC_TSAN=ON
	cmake --build $(BUILD)/tsan -j$(JOBS)
	cd $(BUILD)/tsan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS) -L threads

bench: deps
	$(CONFIGURE) $(BUILD)/release -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release -j$(JOBS)
	@echo "Benchmarks are in $(BUILD)/release/bin"

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
