#pragma once
// The two solar-index conversions (also used by the welcome screen).

namespace mvx {

// 2800 MHz solar flux from the sunspot number: 0.728 SSN + 63.75 + 0.00089 SSN^2.
float SSNTOSFN(float ssn);
// Sunspot number from the solar flux: 33.52 sqrt(85.12 + SFN) - 408.99.
// Only approximately the inverse of SSNTOSFN.
float SFNTOSSN(float sfn);

}  // namespace mvx
