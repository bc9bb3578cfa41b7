# Vindral: `make run` starts the window on the bundled demo catalog,
# `make test` runs every test, `make test-sanitize` runs them again under
# AddressSanitizer and UBSan, `make fuzz` fuzzes the catalog reader,
# `make package` makes the Debian package.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
PACKAGE_BUILD ?= build-deb
# Seconds of fuzzing per target.
FUZZ_TIME ?= 60
JOBS ?= $(shell nproc)
# More CMake settings for the package, e.g. -DVINDRAL_PACKAGE_MAINTAINER="Name <address>".
PACKAGE_OPTIONS ?=

.PHONY: setup build run test test-sanitize fuzz bench package clean

setup:
	@sh scripts/setup.sh

$(BUILD)/build.ninja:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: setup $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./vindral

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite built with the sanitizers in a folder of its own; any report
# of theirs fails the test that caused it.
test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DVINDRAL_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets, each for FUZZ_TIME seconds, from its seeds and what
# earlier runs found (the catalog reader also from the demo catalog); a crash
# input lands in $(FUZZ_BUILD)/crashes/. FUZZ_TARGETS=catalog runs one.
FUZZ_TARGETS ?= catalog script project
fuzz:
	@sh scripts/setup.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DVINDRAL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@sh scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZ_TARGETS)

bench: build
	$(BUILD)/bench/catalog_load
	$(BUILD)/bench/cli_script
	$(BUILD)/bench/engine_calc
	$(BUILD)/bench/sizes_table
	$(BUILD)/bench/charts_calc
	$(BUILD)/bench/project_outputs
	$(BUILD)/bench/project_groups
	$(BUILD)/bench/project_big
	$(BUILD)/bench/norms_load
	$(BUILD)/bench/ifc_import
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD)/bench/window_start
	$(BUILD)/bench/journal_view

# The package is built in a folder of its own with Debian's hardening flags,
# whatever the development build's settings are, then checked with lintian.
package:
	@sh scripts/setup.sh package
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
	    -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	    $(PACKAGE_OPTIONS) >/dev/null
	@rm -f $(PACKAGE_BUILD)/vindral_*.deb
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package
	lintian --fail-on error --info $(PACKAGE_BUILD)/vindral_*.deb
	@ls $(PACKAGE_BUILD)/vindral_*.deb

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD)
