#pragma once

// Parameter keys of target "audio": the analog front end and dynamics of the
// audio settings, and the words of the routing matrix. Inline, so that the
// key tables built during static initialisation always find them constructed.

#include <string>

namespace AudioKeys {

// Audio settings, in the order of TAudioSettings::CtlrParam.
inline const std::string InputOptions = "input_options";
inline const std::string LimiterThreshold = "limiter_threshold";
inline const std::string Input1 = "input1";
inline const std::string Input1Gain = "input1_gain";
inline const std::string Input1Level = "input1_level";
inline const std::string Input1Power = "input1_power";
inline const std::string Input1Limiter = "input1_limiter";
inline const std::string Input1Filter = "input1_filter";
inline const std::string Input1Pad = "input1_pad";
inline const std::string Input2 = "input2";
inline const std::string Input2Gain = "input2_gain";
inline const std::string Input2Level = "input2_level";
inline const std::string Input2Power = "input2_power";
inline const std::string Input2Limiter = "input2_limiter";
inline const std::string Input2Filter = "input2_filter";
inline const std::string Input2Pad = "input2_pad";
inline const std::string Input3 = "input3";
inline const std::string Input3Gain = "input3_gain";
inline const std::string Input3Level = "input3_level";
inline const std::string Input3Power = "input3_power";
inline const std::string Input3Limiter = "input3_limiter";
inline const std::string Input3Pad = "input3_pad";
inline const std::string Input4 = "input4";
inline const std::string Input4Gain = "input4_gain";
inline const std::string Input4Level = "input4_level";
inline const std::string Input4Power = "input4_power";
inline const std::string Input4Limiter = "input4_limiter";
inline const std::string Input4Pad = "input4_pad";
inline const std::string Lineout1Level = "lineout1_level";
inline const std::string Lineout2Level = "lineout2_level";
inline const std::string DrcState = "drc_state";
inline const std::string DrcLimThreshold = "drc_lim_threshold";
inline const std::string DrcThresholdCmp = "drc_threshold_cmp";
inline const std::string DrcRatioCmp = "drc_ratio_cmp";
inline const std::string DrcAttack = "drc_attack";

// Routing matrix words. Numbered keys append the decimal number
// ("matrix_in1" .. "matrix_in24").
inline const std::string MatrixIn = "matrix_in";
inline const std::string MatrixOu = "matrix_ou";
inline const std::string MatrixHp = "matrix_hp";
inline const std::string MatrixBa = "matrix_ba";
inline const std::string MatrixPo = "matrix_po";
inline const std::string MatrixMgn = "matrix_mgn";
inline const std::string MatrixOpt = "matrix_opt";
inline const std::string MatrixVol = "matrix_vol";
inline const std::string MatrixRec = "matrix_rec";

} // namespace AudioKeys
