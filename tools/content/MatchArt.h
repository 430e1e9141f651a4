#pragma once
// The art of the match's screens, packed into the atlas "ui_match" in the style of the other
// atlases (rounded shapes, a darker outline, a soft highlight; no text): the game screen's header,
// picture frame and background, the timer clock, the dots, the score panels with the avatar frame
// and the medal counter, the progress backgrounds for a lead and a lag, the hint and quests icons,
// the picture-complete glow and check mark, the star bar with its star, the settings icons (on and
// off), the duel popup's backgrounds (normal and rare) with its condition icons, and the penalty
// popup's body.

#include "tools/content/Atlas.h"

namespace content {

AtlasImage DrawMatchAtlas();

}  // namespace content
