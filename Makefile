# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps run test test-plain test-sanitize tsan bench fuzz format

deps:
	@bash tools/install-deps.sh

$(BUILD)/release/Makefile: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=RelWithDebInfo

run: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/release -j$(JOBS) --target glyphcast
	$(BUILD)/release/app/glyphcast

test: deps test-plain test-sanitize

test-plain:
	cmake -S . -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(BUILD)/debug -j$(JOBS)
	cd $(BUILD)/debug && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

test-sanitize:
	cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DGC_SANITIZE=ON
	cmake --build $(BUILD)/asan -j$(JOBS)
	cd $(BUILD)/asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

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
