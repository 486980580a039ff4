#pragma once
// The bank packer: reads an audio source (an SJSON file) and writes its banks, voice banks and
// GUID list. The layer never reads sources at run time; tools/AudioBankPacker, the fuzz seeds and
// tests pack with it.
//
// Source keys (every key is checked; a problem is reported as "<file>:<line>: <key>: <text>"):
//   Banks [{ Name, Strings (false), Buses [...], Samples [...], Events [...] }]
//     Buses [{ Path "bus:/...", GUID, Parent (a bus path or GUID; none for a root), Volume (1) }]
//     Samples [{ Name, Channels (1 or 2; 1), Codec ("PCM16" or "Vorbis"; "PCM16"), and one of
//                Tone = { Frequency Milliseconds Amplitude } (a sine from 0, amplitude 0 to 1),
//                Silence = { Milliseconds },
//                Wav = "file.wav" (16-bit PCM, beside the source) }]
//     Events [{ Path "event:/...", GUID, Bus (a bus path or GUID; "bus:/"), Is3D (false),
//               MinDistance (1), MaxDistance (20), RollOff ("Inverse" or "Linear"), Length (0),
//               Loop [start end], Sustain [ms ...], FadeOut (0), Volume (1), Pitch (1),
//               Parameters [{ Name, Min (0), Max (1), Default (Min), SeekSpeed (0) }],
//               Instruments [{ Sample (a sample of the bank) or Programmer = true, Start (0),
//                              Length (0), Loop (false), Volume (1), VolumeParameter,
//                              Condition { Parameter, Min, Max } }],
//               Markers [{ Name, Position }],
//               BusEffects [{ Parameter, Bus, Property ("Volume", "Pitch" or "LowPass"), From, To }] }]
//   VoiceBanks [{ Actor, Codec (as a sample's, for every line), Lines [{ Name, and one of Tone,
//                 Silence or Wav }] }]
// Times are milliseconds. Tones and silences are 48 kHz. A GUID is written as given, else derived
// from the path ("bank:/<Name>" for a bank) with XXH3-128, so packing a source twice gives the same
// bytes. A bank with Strings = true holds the path table of every bank of the source.
//
// Files written under OUTDIR, each to a temporary name first and then renamed over the old one:
// "<Name>.bank" per bank; "../GUIDs.txt" with one line per bank, bus and event ("{guid} bank:/...",
// "{guid} bus:/...", "{guid} event:/..."); per voice bank "VO/<Actor>.fsb" and its header
// "VO/<Actor>.txt" (an include guard, then "#define <LINE> <index>" per line from 0).
#include "Platform/AudioEngine/BankContent.h"

#include <string>
#include <string_view>
#include <vector>

namespace vel::AudioEngine
{

struct PackedBank
{
    std::string mName;
    BankContent mContent;
};

struct PackedVoiceBank
{
    std::string mActor;
    VoiceBankContent mContent;
};

struct AudioSource
{
    std::vector<PackedBank> mBanks;
    std::vector<PackedVoiceBank> mVoiceBanks;
    std::vector<BankPath> mPaths;  // every bank, bus and event, as GUIDs.txt lists them
};

// The GUID a path gets when the source gives none.
Guid DeriveGuid(std::string_view path);

// Reads a source's text; `fileName` names it in reports and `folder` holds its WAV files. False with
// the problems in `errors` when anything is wrong; `source` is then incomplete.
bool ReadAudioSource(const char* text, const std::string& fileName, const std::string& folder, AudioSource& source,
                     std::vector<std::string>& errors);
// Writes every file of a source under `outDir` (made when missing).
bool WriteAudioSource(const AudioSource& source, const std::string& outDir, std::vector<std::string>& errors);
// Reads the source file and writes its files.
bool PackAudioSource(const std::string& sourcePath, const std::string& outDir, std::vector<std::string>& errors);

// The text of GUIDs.txt and of a voice bank's header.
std::string GuidListText(const AudioSource& source);
std::string VoiceHeaderText(const PackedVoiceBank& bank);

}  // namespace vel::AudioEngine
