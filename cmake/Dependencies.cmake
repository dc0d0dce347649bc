# System libraries, all from Debian packages that scripts/setup installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLiteCpp QUIET)
if(NOT SQLiteCpp_FOUND)
  find_library(SQLITECPP_LIB SQLiteCpp REQUIRED)
  add_library(SQLiteCpp UNKNOWN IMPORTED)
  set_target_properties(SQLiteCpp PROPERTIES IMPORTED_LOCATION ${SQLITECPP_LIB}
    INTERFACE_LINK_LIBRARIES SQLite::SQLite3)
endif()

pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)

pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The web view lays pages out with litehtml (it brings gumbo, its HTML parser, along).
find_package(litehtml REQUIRED)
# Debian's shared litehtml target lacks what its static twin names: the header folder and the
# UTF-8 text its library was built for.
get_target_property(LITEHTML_INCLUDE_DIRS litehtml-static INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(litehtml PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${LITEHTML_INCLUDE_DIRS}"
  INTERFACE_COMPILE_DEFINITIONS LITEHTML_UTF8)
