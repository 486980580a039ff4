# Debian's packages, found through pkg-config (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Debian's C++ build of Lua: a Lua error unwinds through C++ frames and runs destructors.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.2-c++)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# OpenSSL's libcrypto: HMAC-SHA256 and Base64 of the analytics requests.
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Ogg Vorbis: the audio layer decodes compressed samples and streams, its packer encodes them.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
# Image resizing and PNG writing for screenshots; stack symbols for error reports.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
# libzip: reading the zip archives dropped on the game window (and writing the fuzz seeds).
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Dear ImGui 1.86 (Debian's static library): the debug GUI.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# ICU's C API: the Unicode properties and case mappings of the script library "utf8".
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
# libvpx: the movie layer decodes VP9 frames, its writer encodes them.
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)

if(VEL_BUILD_TESTS OR VEL_FUZZ)
  find_package(GTest REQUIRED)
endif()
if(VEL_BUILD_BENCH AND NOT VEL_FUZZ AND NOT VEL_CONCURRENCY_ONLY)
  find_package(benchmark REQUIRED)
  # The peers the benchmarks measure the engine against; never linked into the engine.
  find_package(TBB REQUIRED)
  find_package(simdjson REQUIRED)
  find_package(absl REQUIRED)
  # Debian's Irrlicht has no package file of its own.
  find_library(IRRLICHT_LIBRARY Irrlicht REQUIRED)
  find_path(IRRLICHT_INCLUDE_DIR irrlicht.h PATH_SUFFIXES irrlicht REQUIRED)
  find_package(box2d REQUIRED)
  # OpenAL Soft: its loopback device renders the 3D peer of the audio mixing benchmark.
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  # FFmpeg's VP9 decoder, the peer of the movie decode benchmark.
  pkg_check_modules(AVCODEC REQUIRED IMPORTED_TARGET libavcodec libavutil)
  # meshoptimizer's quantisers, the peer of the model load benchmark.
  find_package(meshoptimizer REQUIRED)
  # libspng, the PNG decode peer of the hot-load benchmark.
  pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
  # FreeType, the text peer of the font handle benchmark.
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  # spdlog's ring-buffer sink, the peer of the debug print benchmark.
  find_package(spdlog REQUIRED)
  # msgpack-c, the serialiser peer of the script-state benchmark.
  pkg_check_modules(MSGPACK REQUIRED IMPORTED_TARGET msgpack)
endif()
