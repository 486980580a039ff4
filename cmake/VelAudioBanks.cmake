# vel_add_audio_banks(SOURCE OUTDIR [EMPTY_BANKS NAME...]) packs an audio source (the SJSON form that
# tools/AudioBankPacker reads) into OUTDIR at build time: the banks, GUIDs.txt one level up and the
# voice banks under VO/. The custom command reruns when the source, a WAV file beside it or the
# packer changes; the target audio_banks_<source name> builds it with everything else. Each
# EMPTY_BANKS name becomes a zero-byte "<NAME>.bank" in OUTDIR: a bank file that exists but holds
# nothing, which the audio layer answers like a missing one.
function(vel_add_audio_banks source outdir)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "" "" "EMPTY_BANKS")
  get_filename_component(_name ${source} NAME_WE)
  get_filename_component(_folder ${source} DIRECTORY)
  file(GLOB _wavs CONFIGURE_DEPENDS ${_folder}/*.wav)
  set(_stamp ${outdir}/.packed)
  set(_empty_commands "")
  foreach(_bank IN LISTS _arg_EMPTY_BANKS)
    list(APPEND _empty_commands COMMAND ${CMAKE_COMMAND} -E rm -f ${outdir}/${_bank}.bank
      COMMAND ${CMAKE_COMMAND} -E touch ${outdir}/${_bank}.bank)
  endforeach()
  add_custom_command(OUTPUT ${_stamp}
    COMMAND AudioBankPacker ${source} ${outdir}
    ${_empty_commands}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${source} ${_wavs} AudioBankPacker
    COMMENT "Packing the audio banks of ${_name}.sjson"
    VERBATIM)
  add_custom_target(audio_banks_${_name} ALL DEPENDS ${_stamp})
endfunction()
