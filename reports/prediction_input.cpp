/*
 * Carries a prediction from the record into the engine and its results back. runFromRecord settles
 * the menu choices, copies the record into an input and a state, runs the engine on those copies
 * and writes the state back. Settling has to come first, because the input is taken from fields
 * that it changes.
 */
#include "reports/prediction_input.h"

namespace mvx {
namespace {

bool summaryForm(const CurrentVariables& cv) {
    return cv.SETUPFLAG == "Y";
}

}  // namespace

void settleRunChoices(CurrentVariables& cv) {
    if (summaryForm(cv)) {
        // Replaces what an earlier mode menu left, so that an old hop list or single E hop choice
        // does not carry over into the summary.
        cv.MCHOICE = 1;
        cv.LASTMODES = 1;
        cv.MODELISTLEN = 1;
        cv.HOPFLAG = 0;
    }
    cv.PRNFLAG = cv.DISPANS == "P" ? "P" : "N";
    // Any answer but P counts as display: an empty entry or Y becomes C.
    if (cv.DISPANS != "P") cv.DISPANS = "C";
}

PredictionInput predictionInput(const CurrentVariables& cv) {
    PredictionInput in;
    in.TXLATD = cv.TXLATD;
    in.TXLOND = cv.TXLOND;
    in.RXLATD = cv.RXLATD;
    in.RXLOND = cv.RXLOND;
    in.PATHANG = cv.PATHANG;
    in.DISTKM = cv.DISTKM;
    in.BRNGEXACT = cv.BRNGEXACT;
    in.HOPFLAG = cv.HOPFLAG;

    in.SSN = cv.SSN;
    in.HF2 = cv.HF2;
    in.HE = cv.HE;
    in.MINELE2 = cv.MINELE2;
    in.MINFHOP = cv.MINFHOP;

    in.MCHOICE = cv.MCHOICE;
    in.LASTMODES = cv.LASTMODES;
    in.FHOPS = cv.FHOPS;
    in.EHOPS = cv.EHOPS;

    in.FREQ = cv.FREQ;
    in.NFREQ = cv.NFREQ;
    in.MONTHS = cv.MONTHS;
    in.NMONTHS = cv.NMONTHS;
    in.TIMES = cv.TIMES;
    in.NTIMES = cv.NTIMES;

    in.ANTTX = cv.ANTTX;
    in.ANTRX = cv.ANTRX;
    in.GAINTX = cv.GAINTX;
    in.GAINRX = cv.GAINRX;
    in.BW = cv.BW;
    in.SNRREQ = cv.SNRREQ;
    in.RXNOISECODE = cv.RXNOISECODE;
    in.TXPWRDBK = cv.TXPWRDBK;

    in.summary = summaryForm(cv);
    in.DISPTYPE = cv.DISPTYPE;
    in.printRows = cv.DISPANS == "P";
    // Both conditions are needed: FILE24 still at Y from an earlier run leaves this false under
    // another time choice.
    in.fileRows = cv.FILE24 == "Y" && cv.TIMECHOICE == kSummaryTimeChoice;
    return in;
}

// LASTMON is not taken over here; writeBack copies it only when the state holds one.
PredictionState stateFromRecord(const CurrentVariables& cv) {
    PredictionState st;
    st.HOPFLAG = cv.HOPFLAG;
    st.ANTTX = cv.ANTTX;
    st.ANTRX = cv.ANTRX;
    st.DISPINDEX = cv.DISPINDEX;
    st.DISPCODE = cv.DISPCODE;
    st.MUFO = cv.MUFO;
    st.HOPANG = cv.HOPANG;
    st.ELEV = cv.ELEV;
    st.NFH = cv.NFH;
    st.NEH = cv.NEH;
    st.NTOTH = cv.NTOTH;
    return st;
}

void writeBack(const PredictionState& st, CurrentVariables& cv) {
    // Without a value the record keeps its earlier LASTMON.
    if (st.LASTMON) cv.LASTMON = *st.LASTMON;
    cv.HOPFLAG = st.HOPFLAG;
    cv.ANTTX = st.ANTTX;
    cv.ANTRX = st.ANTRX;
    cv.DISPINDEX = st.DISPINDEX;
    cv.DISPCODE = st.DISPCODE;
    cv.MUFO = st.MUFO;
    cv.HOPANG = st.HOPANG;
    cv.ELEV = st.ELEV;
    cv.NFH = st.NFH;
    cv.NEH = st.NEH;
    cv.NTOTH = st.NTOTH;
}

void runFromRecord(CurrentVariables& cv, RowSink& sink, SearchTrace* trace) {
    settleRunChoices(cv);
    // The guided sequence at start-up ends here; its entry only lands the user
    // in the main menu.
    if (summaryForm(cv) && cv.SUMMARYSEEN == 0) {
        cv.SUMMARYSEEN = 1;
        return;
    }
    const PredictionInput in = predictionInput(cv);
    PredictionState st = stateFromRecord(cv);
    try {
        runPrediction(in, st, sink, trace);
    } catch (...) {
        // The error report and the menus after it see what the run got to.
        writeBack(st, cv);
        // Passes the same exception on, so the caller still learns that the run failed.
        throw;
    }
    writeBack(st, cv);
}

}  // namespace mvx
