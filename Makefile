# The front door: every target hands over to CMake presets.
.PHONY: build run test bench clean

build:
	cmake --preset release >/dev/null
	cmake --build --preset release

run: build
	./build/schet

test: build
	ctest --preset release

# Micro-benchmarks, then the whole program against BSD arithmetic(6), installed when missing.
bench:
	@test -x /usr/games/arithmetic && dpkg -s libbenchmark-dev >/dev/null 2>&1 || \
	  { apt-get update -qq && apt-get install -y -qq bsdgames libbenchmark-dev; }
	cmake --preset release -DSCHET_BENCH=ON >/dev/null
	cmake --build --preset release --target schet schet_bench measure_process
	./build/bench/schet_bench
	python3 bench/compare.py build/schet build/bench/measure_process

clean:
	rm -rf build build-*

# Packages: a .deb under build/, and a zip under build-windows/ from the Windows build.
.PHONY: package package-windows

package: build
	cmake --build --preset release --target package

package-windows: windows
	cmake --build build-windows --target package
