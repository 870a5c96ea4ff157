#pragma once
// The network registration in the windows: its word beside the signal and in the tray tip, and
// the question before a dial while roaming. The setting of that question is kept in the settings
// file's own [ROAMING] section.
#include <optional>
#include <string>

#include "cardlink/CardAnswers.h"

// The word shown beside the signal: 圏外, ホーム, 検索中, 登録拒否, 不明, ローミング.
std::string RegistrationWord(cardlink::Registration registration);
// The tray's tip outside a connection: its first line, and the registration on a second once
// one was read; cut to the tip's 127 bytes.
std::string TrayTipWithRegistration(const std::string& firstLine,
                                    std::optional<cardlink::Registration> registration);
// Whether a dial asks first: while roaming, unless the user said not to ask again.
bool AsksBeforeDialling(cardlink::Registration registration, bool askWhileRoaming);

// AskBeforeDial of [ROAMING]: on (1) unless the file says 0.
bool LoadAskWhileRoaming(const std::string& iniPath);
[[nodiscard]] bool SaveAskWhileRoaming(const std::string& iniPath, bool ask);
