# The app package: ${BRIGHTMOOR_PACKAGE_DIR}/assets, what a first run has before any download.
# Target app_package (ALL) fills it from the repo's assets/ tree, the Japanese font and the
# sample generator's first-run pictures and music. Tests depend on it.

set(BRIGHTMOOR_PACKAGE_ASSETS ${BRIGHTMOOR_PACKAGE_DIR}/assets)
set(BRIGHTMOOR_SAMPLE_DIR ${CMAKE_BINARY_DIR}/sample)
set(BRIGHTMOOR_FONT_NAME "font/LOGOG_UG.TTF")

# The game's font is IPA Gothic (Debian's fonts-ipafont-gothic); no font file is committed.
function(brightmoor_find_font out)
  find_program(FC_MATCH fc-match)
  if(FC_MATCH)
    execute_process(COMMAND ${FC_MATCH} -f "%{file}" IPAGothic
      OUTPUT_VARIABLE matched ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(matched)
      # fontconfig may answer through the alternatives symlink.
      get_filename_component(matched "${matched}" REALPATH)
      if(matched MATCHES "/ipag\\.ttf$" AND EXISTS "${matched}")
        set(${out} "${matched}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()
  find_program(DPKG_QUERY dpkg)
  if(DPKG_QUERY)
    execute_process(COMMAND ${DPKG_QUERY} -L fonts-ipafont-gothic
      OUTPUT_VARIABLE listed ERROR_QUIET)
    string(REPLACE "\n" ";" listed "${listed}")
    foreach(path IN LISTS listed)
      if(path MATCHES "/ipag\\.ttf$" AND EXISTS "${path}")
        set(${out} "${path}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endif()
  set(fallback /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
  if(EXISTS ${fallback})
    set(${out} ${fallback} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

brightmoor_find_font(BRIGHTMOOR_FONT_SOURCE)
if(NOT BRIGHTMOOR_FONT_SOURCE)
  message(WARNING "ipag.ttf not found (install fonts-ipafont-gothic, see scripts/setup); "
                  "the app package will have no ${BRIGHTMOOR_FONT_NAME}")
endif()

set(package_outputs)

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(assets_stamp ${CMAKE_BINARY_DIR}/CMakeFiles/app_package_assets.stamp)
set(copy_assets)
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/assets)
  set(copy_assets COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${BRIGHTMOOR_PACKAGE_ASSETS})
endif()
add_custom_command(OUTPUT ${assets_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIGHTMOOR_PACKAGE_ASSETS}/font
  ${copy_assets}
  COMMAND ${CMAKE_COMMAND} -E touch ${assets_stamp}
  DEPENDS ${asset_files}
  COMMENT "Copying assets/ into the app package"
  VERBATIM)
list(APPEND package_outputs ${assets_stamp})

if(BRIGHTMOOR_FONT_SOURCE)
  set(font_target ${BRIGHTMOOR_PACKAGE_ASSETS}/${BRIGHTMOOR_FONT_NAME})
  add_custom_command(OUTPUT ${font_target}
    COMMAND ${CMAKE_COMMAND} -E copy ${BRIGHTMOOR_FONT_SOURCE} ${font_target}
    DEPENDS ${BRIGHTMOOR_FONT_SOURCE} ${assets_stamp}
    COMMENT "Copying ${BRIGHTMOOR_FONT_SOURCE} as ${BRIGHTMOOR_FONT_NAME}"
    VERBATIM)
  list(APPEND package_outputs ${font_target})
endif()

# The sample resource set: the dev server's root and the package's first-run pictures.
set(generator ${CMAKE_SOURCE_DIR}/sample/generate.py)
if(EXISTS ${generator})
  file(GLOB sample_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/sample/*.py)
  set(sample_stamp ${CMAKE_BINARY_DIR}/CMakeFiles/app_package_sample.stamp)
  # The buttons' words are drawn in the game's own font.
  set(sample_font)
  if(BRIGHTMOOR_FONT_SOURCE)
    set(sample_font --font ${BRIGHTMOOR_FONT_SOURCE})
  endif()
  add_custom_command(OUTPUT ${sample_stamp}
    COMMAND ${Python3_EXECUTABLE} ${generator} --assets ${BRIGHTMOOR_PACKAGE_ASSETS}
            --out ${BRIGHTMOOR_SAMPLE_DIR} ${sample_font}
    COMMAND ${CMAKE_COMMAND} -E touch ${sample_stamp}
    DEPENDS ${sample_sources} ${assets_stamp}
    COMMENT "Generating the sample resource set"
    VERBATIM)
  list(APPEND package_outputs ${sample_stamp})
endif()

add_custom_target(app_package ALL DEPENDS ${package_outputs})
