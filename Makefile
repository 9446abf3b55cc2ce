# Thin wrapper over CMake. Every target first installs what is missing (tools/bootstrap).
BUILD ?= build
# The tests under AddressSanitizer and UndefinedBehaviorSanitizer get a build folder of their own.
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: bootstrap configure build run test test-asan bench bench-idle bench-music snapshot format check-format layers clean install uninstall deb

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

# The tests run in a network namespace where only loopback is up, where this machine allows it
# (root or user namespaces): nothing a test starts can reach beyond the machine. Elsewhere they run
# as they are, after a one-line notice (tools/loopback-only).
# A test that fails runs once more before the run fails: the peer tests drive a real X server,
# window manager and session bus on a shared machine, where a window manager that lags behind
# can miss one round. Both outputs are printed, so a first failure is still seen.
CTEST_RETRY := --repeat until-pass:2
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen $(CURDIR)/tools/loopback-only ctest --output-on-failure $(CTEST_RETRY) -j $(JOBS)

# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer: only the test programs
# and what they start, at -O1 with line tables. Any sanitizer report ends the test's process and
# fails it (halt_on_error, and UBSan built without recovery). Leak detection is off: Qt, fontconfig
# and the GL and sound libraries keep allocations for the life of the process, which would bury a
# real leak in noise. The same defaults are built into the test program (tests/support/TestMain).
# The installed-tree checks need every target installed; this build makes only the tests and the
# programs they start, so those checks run in the plain build alone.
test-asan:
	@bash tools/bootstrap $(ASAN_BUILD)
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRA_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target lumbra_tests Lumbra ZorbelMedia lumbra_bench_usage
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:abort_on_error=0 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		$(CURDIR)/tools/loopback-only ctest --output-on-failure $(CTEST_RETRY) -j $(JOBS) -E '^InstalledProgram\.'

bench: build
	$(BUILD)/lumbra_bench

# The running program's idle cost under a private X server (takes about a minute).
bench-idle: build
	sh bench/idle-cpu.sh $(BUILD)/Lumbra

# Its cost while music plays, the closed pill's bars following it (takes under a minute).
bench-music: build
	sh bench/music-cpu.sh $(BUILD)/Lumbra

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

# Installs the built program into PREFIX (below DESTDIR when given): `make && sudo make install`.
# The list of what went where is kept for `make uninstall`, which also removes Lumbra's own folders.
PREFIX ?= /usr/local
install:
	@test -x $(BUILD)/Lumbra || { echo "Nothing built yet: run 'make' first, then 'sudo make install'."; exit 1; }
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	@if [ -z "$(DESTDIR)" ]; then cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt; \
		update-desktop-database -q "$(PREFIX)/share/applications" 2>/dev/null || true; fi

uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "No install recorded in $(BUILD)."; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/installed-files.txt
	@sed -n 's|/[^/]*$$||p' $(BUILD)/installed-files.txt | sort -u | grep -E '/(lib/lumbra|share/doc/lumbra)$$' \
		| xargs -r -d '\n' rmdir --ignore-fail-on-non-empty
	@update-desktop-database -q "$(PREFIX)/share/applications" 2>/dev/null || true
	rm -f $(BUILD)/installed-files.txt

# The Debian package in $(BUILD), checked by lintian (errors fail, warnings are shown).
deb: build
	rm -f $(BUILD)/lumbra_*.deb
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/lumbra_*.deb
