#pragma once
// The statistics as JSON text and back. Reading checks every field: a file that is not ours, or
// that holds a negative or non-finite amount, is an error naming the field.
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/result.h"
#include "stats/statistics.h"

/// Written into every file; a file of a later version is refused rather than misread.
inline constexpr int kStatisticsVersion = 1;

nlohmann::json StatisticsToJson(const Statistics& stats);
/// `source` (the file) starts the error message.
engine::Result<Statistics> StatisticsFromJson(const nlohmann::json& json, std::string_view source);
