# vel_add_content_checksums(FOLDER...) writes each folder's "checksums.txt" (tools/MakeChecksums:
# the XXH64 of every file below it) at build time. A folder's list is written again when one of its
# files or the tool changes; the target content_checksums builds them with everything else.
function(vel_add_content_checksums)
  set(_lists "")
  foreach(_folder IN LISTS ARGN)
    set(_list ${_folder}/checksums.txt)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${_folder}/*)
    list(REMOVE_ITEM _files ${_list})
    add_custom_command(OUTPUT ${_list}
      COMMAND MakeChecksums ${_folder}
      DEPENDS ${_files} MakeChecksums
      COMMENT "Listing the checksums of ${_folder}"
      VERBATIM)
    list(APPEND _lists ${_list})
  endforeach()
  add_custom_target(content_checksums ALL DEPENDS ${_lists})
endfunction()
