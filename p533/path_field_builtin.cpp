// The path on the built-in maps: apart from the rest so that a program that
// gives its own ionosphere does not carry the maps.
#include "p533/path_field.h"

namespace mvx::p533 {

PathSetup::PathSetup(const Circuit& circuit)
    : PathSetup(circuit, [month = &builtInCoefficients(circuit.month), number = circuit.month,
                          ssn = circuit.ssn](double lat, double lon, double hour) {
          return layersAt(*month, number, lat, lon, hour, ssn);
      }) {}

}  // namespace mvx::p533
