/*
 * Maps result codes and playback states to fixed English texts. Both functions are plain switches
 * over string literals and share no state, so the returned pointer stays valid for the whole run,
 * must not be freed, and can be fetched from several threads at once.
 */
#include "Platform/AudioEngine/AudioResult.h"
#include "Platform/AudioEngine/AudioTypes.h"

namespace vel::AudioEngine
{

// Takes a plain number rather than a Result, so a value without an enumerator can be passed too: 0
// gives "No errors", while 12, which lies in a gap of the numbering, reaches the default.
const char* ErrorString(int32_t result)
{
    switch (result)
    {
    case kOk:
        return "No errors";
    case kErrBadCommand:
        return "The call is not allowed on this object or in its current state";
    case kErrChannelAlloc:
        return "No voice could be allocated";
    case kErrChannelStolen:
        return "The voice was stolen by another sound";
    case kErrDma:
        return "The output device's buffer failed";
    case kErrDspConnection:
        return "A DSP connection failed";
    case kErrFileBad:
        return "The file is malformed";
    case kErrFileCouldNotSeek:
        return "A seek in the file failed";
    case kErrFileDiskEjected:
        return "The medium was removed while the file was read";
    case kErrFileEof:
        return "The file ended before the data it announces";
    case kErrFileEndOfData:
        return "The stream has no more data";
    case kErrFileNotFound:
        return "The file was not found or is empty";
    case kErrFormat:
        return "The file is not of a supported kind, version or codec";
    case kErrHeaderMismatch:
        return "The caller was built against another version of the audio layer";
    case kErrInternal:
        return "An internal fault of the audio layer";
    case kErrInvalidHandle:
        return "The handle names no live object";
    case kErrInvalidParam:
        return "An argument is invalid";
    case kErrMemory:
        return "Not enough memory";
    case kErrMemoryCantPoint:
        return "The memory could not be used in place";
    case kErrTooManyChannels:
        return "Too many input channels";
    case kErrTruncated:
        return "The text was cut to fit its buffer";
    case kErrUnimplemented:
        return "Not offered by the audio layer";
    case kErrUninitialized:
        return "The object is not initialised";
    case kErrUnsupported:
        return "The value is not supported";
    // AudioStudio.h names kErrFormat, not this result, for a bank file of the wrong version.
    case kErrVersion:
        return "The file's version is not supported";
    case kErrEventAlreadyLoaded:
        return "A bank with the same identifier is already loaded";
    case kErrEventNotFound:
        return "No event, parameter, bus or path of that name";
    // A result added to the enum without a case here still compiles and is reported by this text,
    // so extend both together.
    default:
        return "Unknown result";
    }
}

const char* PlaybackStateName(PlaybackState state)
{
    // Has no default, which lets a compiler that warns about unhandled enumerators point out a
    // state added without a name.
    switch (state)
    {
    case PlaybackState::Playing:
        return "PLAYING";
    case PlaybackState::Sustaining:
        return "SUSTAINING";
    case PlaybackState::Stopped:
        return "STOPPED";
    case PlaybackState::Starting:
        return "STARTING";
    case PlaybackState::Stopping:
        return "STOPPING";
    }
    // Reached by a value outside the enumerators, such as 5 cast to PlaybackState; without this
    // return the function would end without a result, which is undefined behaviour.
    return "INVALID_STATE";
}

}  // namespace vel::AudioEngine
