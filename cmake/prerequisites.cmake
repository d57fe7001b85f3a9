# The libraries and tools the build looks for. One that is missing stops the
# set-up with the Debian package that brings it, since CMake's own words
# ("No package 'libarchive' found") do not say what to install.

function(lirrowen_missing what package)
  message(FATAL_ERROR "${what} not found: install Debian's ${package} "
                      "(apt-get install ${package}), then run make again.")
endfunction()

macro(lirrowen_require_pkg_config)
  find_package(PkgConfig QUIET)
  if(NOT PKG_CONFIG_FOUND)
    lirrowen_missing("pkg-config" pkg-config)
  endif()
endmacro()

# pkg_check_modules(PREFIX IMPORTED_TARGET module), or the stop.
macro(lirrowen_require_module prefix module package)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  if(NOT ${prefix}_FOUND)
    lirrowen_missing("${module} (its development files)" ${package})
  endif()
endmacro()

# A part that is ON needs its package, AUTO builds it when the package is
# there, OFF leaves it out. Sets <found_var>.
macro(lirrowen_optional_package setting found_var package debian)
  if(${setting} STREQUAL "AUTO")
    find_package(${package} QUIET)
    set(${found_var} ${${package}_FOUND})
  elseif(${setting})
    find_package(${package} QUIET)
    if(NOT ${package}_FOUND)
      lirrowen_missing("${package}" "${debian}")
    endif()
    set(${found_var} ON)
  else()
    set(${found_var} OFF)
  endif()
endmacro()
