/*
 * Each source is tried only when the one before it gave nothing, so an explicit port reads no
 * settings and a configured one starts no discovery.
 */
#include "CliCardPort.h"

#include "app/DataPaths.h"
#include "app/SettingsFile.h"
#include "cardlink/CardDetection.h"

std::string ResolveCardPort(const std::string& portArg) {
    if (!portArg.empty()) return portArg;
    const DataPaths paths = CurrentDataPaths();
    std::string port = LoadPortName(paths.ini);
    if (!port.empty()) return port;
    CUtilityConfig config;
    LoadUtilityConfig(paths.ini, config);
    FindCardPort(port, config.PelicanMode != 0);
    return port;
}
