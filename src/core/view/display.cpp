#include "view/display.h"

namespace moonrig {

namespace {
#define MOONRIG_PANEL_NAME(name, caption) #name,
#define MOONRIG_PANEL_CAPTION(name, caption) caption,
const char* const kLinkNames[] = {MOONRIG_LINK_PANELS(MOONRIG_PANEL_NAME)};
const char* const kLinkCaptions[] = {MOONRIG_LINK_PANELS(MOONRIG_PANEL_CAPTION)};
const char* const kStationNames[] = {MOONRIG_STATION_PANELS(MOONRIG_PANEL_NAME)};
const char* const kStationCaptions[] = {MOONRIG_STATION_PANELS(MOONRIG_PANEL_CAPTION)};
#undef MOONRIG_PANEL_NAME
#undef MOONRIG_PANEL_CAPTION
}  // namespace

const char* colourName(Colour c) {
    switch (c) {
    case Colour::Black: return "black";
    case Colour::Red: return "red";
    case Colour::Blue: return "blue";
    case Colour::Green: return "green";
    case Colour::Yellow: return "yellow";
    case Colour::Grey: return "grey";
    case Colour::DarkGrey: return "darkgrey";
    case Colour::White: return "white";
    case Colour::Default: return "default";
    }
    return "default";
}

const char* panelName(LinkPanel p) { return kLinkNames[static_cast<int>(p)]; }
const char* panelName(StationPanel p) { return kStationNames[static_cast<int>(p)]; }
const char* panelCaption(LinkPanel p) { return kLinkCaptions[static_cast<int>(p)]; }
const char* panelCaption(StationPanel p) { return kStationCaptions[static_cast<int>(p)]; }

const Panel* DisplayModel::find(const std::string& name) const {
    if (name.size() > 2 && (name[0] == 'A' || name[0] == 'B') && name[1] == '.') {
        int s = name[0] == 'A' ? 0 : 1;
        for (int i = 0; i < kStationPanelCount; ++i)
            if (name.compare(2, std::string::npos, kStationNames[i]) == 0) return &station[s][i];
        return nullptr;
    }
    for (int i = 0; i < kLinkPanelCount; ++i)
        if (name == kLinkNames[i]) return &link[i];
    return nullptr;
}

}  // namespace moonrig
