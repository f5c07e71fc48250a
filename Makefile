# The two everyday commands: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build deps configure clean

# Only the game and its data: the tests and benchmarks wait for `make test`.
run: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target korvald korvald_data
	./$(BUILD_DIR)/korvald $(ARGS)

test: build
	@sh tools/install-deps.sh test
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

deps:
	@sh tools/install-deps.sh

clean:
	rm -rf $(BUILD_DIR)
