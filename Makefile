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

# The Windows build: cross-compiled with mingw-w64 into build-windows/, tested under Wine in a
# prefix of its own (made once, on the first run).
.PHONY: windows test-windows
WINE_ENV = WINEPREFIX=$(CURDIR)/build-windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

windows:
	cmake --preset windows >/dev/null
	cmake --build --preset windows

test-windows: windows
	test -f build-windows/wineprefix/system.reg || $(WINE_ENV) wineboot -i
	ctest --preset windows
