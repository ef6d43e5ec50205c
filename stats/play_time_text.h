#pragma once
// Time played as the statistics panel shows it: "45 s", "12 min 5 s", "3 h 12 min".
#include <string>

std::string PlayTimeText(double seconds);
