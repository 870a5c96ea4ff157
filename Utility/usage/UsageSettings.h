#pragma once
// The charge plan of the settings file for the usage accounting.
#include <string>

#include "usage/CUsageAccount.h"

// Reads the DUP_CONFIG keys into the account's settings, then derives the plan from them
// (RecomputePlan). Chosen over the plain record's LoadChargePlan for an account or anything
// built on one.
void LoadChargePlan(const std::string& iniPath, CUsageAccount& account);
