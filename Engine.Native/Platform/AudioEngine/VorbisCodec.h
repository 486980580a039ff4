#pragma once
// Sample codec kCodecVorbis: an Ogg Vorbis stream of one sample or voice line, through libvorbisenc
// and libvorbisfile. The packer encodes at a fixed quality with a fixed Ogg serial number, so the
// same frames always give the same bytes; the layer decodes from memory, whole or as a voice plays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vel::AudioEngine
{

struct BankSample;

// Appends the Ogg Vorbis stream of `sample`'s frames (mPcm) to `out`; false (with `problem`) when
// the encoder refuses its rate or channels.
bool EncodeVorbis(const BankSample& sample, std::vector<uint8_t>& out, std::string& problem);

// Decodes `size` bytes of an Ogg Vorbis stream into `sample.mPcm`: exactly sample.mFrames frames
// (a longer stream is cut). False (with `problem`) when the bytes do not decode, end before the
// sample's frames, or their rate or channel count differ from the sample's.
bool DecodeVorbis(const uint8_t* bytes, size_t size, BankSample& sample, std::string& problem);
// Whether DecodeVorbis would succeed, decoding through a small buffer without keeping the frames.
bool CheckVorbis(const uint8_t* bytes, size_t size, BankSample& sample, std::string& problem);

}  // namespace vel::AudioEngine
