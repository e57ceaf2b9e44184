# The front door: every target hands over to CMake presets.
.PHONY: build run test clean

build:
	cmake --preset release >/dev/null
	cmake --build --preset release

run: build
	./build/schet

test: build
	ctest --preset release

clean:
	rm -rf build build-*

# Packages: a .deb under build/, and a zip under build-windows/ from the Windows build.
.PHONY: package package-windows

package: build
	cmake --build --preset release --target package

package-windows: windows
	cmake --build build-windows --target package
