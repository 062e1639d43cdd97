#pragma once
// The antenna selection screens run by the station variables, and the
// elevation-screen line of the unabsorbed figures.
#include "core/app.h"
#include "model/field_strength.h"

namespace mvx {

// Transmit antenna selection: sets ANTTX (and GAINTX for "G" or an empty
// answer), ANTTXDESC for "G", and PASSDONE = 1. With SETUPFLAG "Y" it shows
// nothing and only sets PASSDONE = 1.
void transmitAntennaScreen(App& app);
// Receive antenna selection: the same for ANTRX / GAINRX / ANTRXDESC; an empty
// answer leaves GAINRX as it was.
void receiveAntennaScreen(App& app);

// Prints "Unabsorbed Iso. RX PWR Density & Field Strength:" and the two figures
// at column 52, ending the line (the elevation screen shows it when asking).
void printUnabsorbedLine(Console& con, const UfsDisplay& figures);

}  // namespace mvx
