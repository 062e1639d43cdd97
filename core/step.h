#pragma once
// The steps of the program. Each step does its work and names the next one;
// there is no stack of menus to unwind.
namespace mvx {

enum class Step {
    StartUp,
    Reload,
    MainMenu,
    Exit,
    // guided sequence
    Location,          // location step (path question only when asking)
    LocationSummary,   // choice 1: summary, then the location step
    Swap,              // choice 9
    StationVars,       // choice 5 entry
    NoiseAndAntennas,  // guided-sequence entry of the station variables
    PowerOnly,         // choice 7
    SolarIndex,
    LayerHeights,
    MinElevation,
    Frequencies,
    Months,
    Times,
    ModeMenu,    // choice 6: prediction type only
    Prediction,  // prediction type (when asking), then the engine
    // side tools and main-menu actions
    ColorMenu,      // 10
    CommandShell,   // 11
    GainTable,      // 13
    LobesNulls,     // 14
    LocationFile,   // 15
    DistanceTable,  // 16
    DisplayTypes,   // 17
    StoreLoadExit,  // 18
};

}  // namespace mvx
