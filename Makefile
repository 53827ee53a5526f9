# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps run test debug-build test-plain test-other-fonts test-isa-symbols test-emulated \
	test-sanitize test-fuzz tsan bench format

deps:
	@bash tools/install-deps.sh

run: deps
	cmake -S . -B $(BUILD)/relwithdebinfo -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/relwithdebinfo -j$(JOBS) --target glyphcast
	$(BUILD)/relwithdebinfo/app/glyphcast

test: deps test-plain test-other-fonts test-isa-symbols test-emulated test-sanitize test-fuzz

debug-build:
	cmake -S . -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug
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
	cmake -S . -B $(BUILD)/relwithdebinfo -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/relwithdebinfo -j$(JOBS) --target engine
	bash tools/check-isa-symbols.sh $(BUILD)/debug $(BUILD)/relwithdebinfo

# The engine tests and the text tool on processors without AVX-512 or AVX, under qemu-user.
test-emulated: deps debug-build
	bash tools/check-emulated-cpus.sh $(BUILD)/debug

test-sanitize:
	cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DGC_SANITIZE=ON
	cmake --build $(BUILD)/asan -j$(JOBS)
	cd $(BUILD)/asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# A short run of the fuzzer on the reader of the decoding helper's answer (clang only).
test-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=Debug -DGC_FUZZ=ON
	cmake --build $(BUILD)/fuzz -j$(JOBS) --target decode_answer_fuzzer
	cd $(BUILD)/fuzz && ctest --output-on-failure -L fuzz

# The conversion's threading under the thread sanitizer.
tsan: deps
	cmake -S . -B $(BUILD)/tsan -DCMAKE_BUILD_TYPE=Debug -DGC_TSAN=ON
	cmake --build $(BUILD)/tsan -j$(JOBS)
	cd $(BUILD)/tsan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS) -L threads

bench: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release -j$(JOBS)
	@echo "Benchmarks are in $(BUILD)/release/bench"

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
