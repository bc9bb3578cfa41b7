# Vindral: `make run` starts the window on the bundled demo catalog,
# `make test` runs every test, `make package` makes the Debian package.
BUILD ?= build
PACKAGE_BUILD ?= build-deb
JOBS ?= $(shell nproc)
# More CMake settings for the package, e.g. -DVINDRAL_PACKAGE_MAINTAINER="Name <address>".
PACKAGE_OPTIONS ?=

.PHONY: setup build run test bench package clean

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

bench: build
	$(BUILD)/bench/catalog_load
	$(BUILD)/bench/sizes_table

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
	rm -rf $(BUILD) $(PACKAGE_BUILD)
