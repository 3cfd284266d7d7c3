// The assets component of the first scene's root object: curves and materials that the presentation
// reads, and three text assets: the symbol map and the cooked data sheets and string table. Here the text
// assets are files of the data folder ("SymbolMap.txt", "CookedDatasheet.bytes",
// "CookedStringTable.bytes"); a missing cooked file is empty.
#pragma once

#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/Material.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class TorkaAssets : public Host::Cloneable<TorkaAssets>
{
public:
    // The default move of the UI movers: eases out, 1 - (1 - t)^2 (three quarters of the way at half the
    // time).
    Host::Curve SpeedyScroll = Host::Curve({{0, 0, 0, 2}, {1, 1, 0, 0}});
    // The hand cards' tweens: a quicker start, 1 - (1 - t)^3.
    Host::Curve FastFollower = Host::Curve({{0, 0, 0, 3}, {1, 1, 0, 0}});
    Host::Curve DeathBlow = Host::Curve::Linear(0, 0, 1, 1);
    Host::Curve PushGauge = Host::Curve::Linear(0, 0, 1, 1);
    std::vector<Host::Curve> ImpulseCurves;  // by impulse type
    std::shared_ptr<Host::Material> GroundRTTMaterial;
    std::shared_ptr<Host::Material> TrackTrailMaterial;
    std::shared_ptr<Host::Material> CraterMaterial;
    std::string SymbolMap;                        // the symbol-map text
    std::string SymbolMapName = "SymbolMap.txt";  // names the asset in messages
    std::vector<uint8_t> CookedDatasheet;
    std::vector<uint8_t> CookedStringTable;

    // Reads the text assets from `dataDir`. A missing symbol map is a FormatError naming the file (the
    // identity map is an empty file, not a missing one).
    void LoadFromDataFolder(const std::filesystem::path& dataDir);
    // A cooked asset's bytes; none when the file is missing or cannot be read.
    static std::vector<uint8_t> ReadCooked(const std::filesystem::path& file);
};

}  // namespace Torka
