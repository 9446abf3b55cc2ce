# Thin wrapper over CMake. Every target first installs what is missing (tools/bootstrap).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: bootstrap configure build run test bench bench-idle snapshot format check-format layers clean

bootstrap:
	@bash tools/bootstrap $(BUILD)

configure: bootstrap
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display: Lumbra needs an X11 session. Try 'make snapshot' to render its scenes to PNG files."; exit 1; fi
	@sh tools/install-desktop-entry $(abspath $(BUILD))/Lumbra >/dev/null || echo "The lumbra: link handler could not be installed; Lumbra runs without it."
	$(BUILD)/Lumbra

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/lumbra_bench

# The running program's idle cost under a private X server (takes about a minute).
bench-idle: build
	sh bench/idle-cpu.sh $(BUILD)/Lumbra

snapshot: build
	@rm -rf $(BUILD)/snapshots
	QT_QPA_PLATFORM=offscreen $(BUILD)/Lumbra --snapshot $(BUILD)/snapshots
	@echo "Snapshots in $(abspath $(BUILD))/snapshots"

# Formats every C++ file of the tree in the house style (.clang-format).
format: bootstrap
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format: bootstrap
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# Folder includes against the layer order of Sources/README.md.
layers:
	python3 tools/layers.py Sources

clean:
	rm -rf $(BUILD)
