#pragma once
// The tray tip during a connection: product name, destination, time and volume on four lines,
// cut to the 127 bytes the tip holds.
#include <string>
#include <vector>

inline constexpr std::size_t kTrayTipBytes = 127;
inline constexpr std::size_t kBalloonTextBytes = 255;

std::string BuildConnectionTip(const std::string& productName, const std::string& entryName,
                               const std::string& timeText, const std::string& volumeText);
// The same with one more line (the period's forecast): the first of lines, longest first, with
// which the whole tip fits; the connection's own lines come first.
std::string BuildConnectionTip(const std::string& productName, const std::string& entryName,
                               const std::string& timeText, const std::string& volumeText,
                               const std::vector<std::string>& lines);
std::string BuildConnectedBalloonText(const std::string& entryName);
