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

# The tests share one Wine server, kept ten seconds past its last client, and its services,
# started here: a server or services that a test started would keep the test's output open, and
# the test running, until they ended seconds later.
test-windows: windows
	test -f build-windows/wineprefix/system.reg || $(WINE_ENV) wineboot -i
	$(WINE_ENV) wineserver -w
	$(WINE_ENV) wineserver -p10 </dev/null >/dev/null 2>&1
	$(WINE_ENV) wineboot </dev/null >/dev/null 2>&1
	ctest --preset windows
