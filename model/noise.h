#pragma once
// Receiver noise: the man-made noise of the receiving site's class combined
// with the receiver's own floor of -174 dBW/Hz.

namespace mvx {

// Noise classes as stored in TXNOISECODE / RXNOISECODE.
inline constexpr float kNoiseCity = 1;
inline constexpr float kNoiseResidential = 2;
inline constexpr float kNoiseRural = 3;

// NOISEPWR. Inputs: freq_mhz, the frequency in MHz (1.8..30 from the menus;
// any positive value works, and a value of 0 or less is held at the smallest
// positive one so that the logarithm stays finite); code, the noise class,
// rounded to the nearest whole number (halves to even) first: 2 residential,
// 3 rural, 1 city and any other code like city. Result: noise density in
// dBW per Hz of bandwidth. Add 10*log10(BW) for the noise in the bandwidth.
float NOISEPWR(float freq_mhz, float code);

// The last step of NOISEPWR: a man-made level (dBW/Hz) combined with the
// receiver floor of -174 dBW/Hz by the stepped rule (the larger level plus 3,
// 1.8, 1 or 0 dB as the two are within 0.1, 3, 6 dB or further apart).
float noiseWithFloor(float manmade_dbw_hz);

}  // namespace mvx
