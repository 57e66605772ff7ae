# cmake -P script: copies data/ into the game directory, keeping an existing settings archive, and the
# font with its licence.
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file ${files})
  set(target ${DEST}/${file})
  if(file MATCHES "^cfg/settings\\.xml$" AND EXISTS ${target})
    continue()
  endif()
  configure_file(${SOURCE}/${file} ${target} COPYONLY)
endforeach()
if(EXISTS ${FONT})
  configure_file(${FONT} ${DEST}/fonts/FreeUniversal-Bold.ttf COPYONLY)
  # The font keeps its own licence, which travels with the copy.
  if(EXISTS ${FONT_COPYRIGHT})
    configure_file(${FONT_COPYRIGHT} ${DEST}/fonts/FreeUniversal-Bold.copyright COPYONLY)
  endif()
else()
  message(FATAL_ERROR "Font ${FONT} is missing: install fonts-freefont-ttf")
endif()
