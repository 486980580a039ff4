#pragma once
// Writes the audio layer's files from their contents (BankFormat.h gives the layouts). The writer
// packs what it is given and checks nothing: the packer (BankSource.h) checks its sources, and
// tests write malformed files on purpose. Equal contents give equal bytes.
#include "Platform/AudioEngine/BankContent.h"

#include <cstdint>
#include <vector>

namespace vel::AudioEngine
{

// A sound bank: sections 1 to 5, and 6 for a strings bank. Texts are pooled, each once.
std::vector<uint8_t> WriteBankFile(const BankContent& content);
// Sets the checksum of every section of a written sound bank whose entry lies inside the bytes to
// the section's bytes, for tests and tools that edit a bank and want it past the checksums.
void RechecksumBankFile(std::vector<uint8_t>& bytes);
// A voice bank of the lines (their mPcm written as they are).
std::vector<uint8_t> WriteVoiceBankFile(const VoiceBankContent& content);
// A RIFF WAV file of PCM16 frames.
std::vector<uint8_t> WriteWavFile(const BankSample& sample);

}  // namespace vel::AudioEngine
