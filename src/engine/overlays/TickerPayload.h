#pragma once
// What the ticker page of one display is asked to show: the ticker's bands
// as the JSON object the page's apply() reads.
//
//   {"reduceMotion":false,"motionPaused":false,"pixelScale":2.0,
//    "bands":[{"id":"0C1F…-…","content":"…","separatorSymbol":"…",
//              "positionY":0.7,"height":92.0, … ,"textOpacity":1.0}, …]}
//
// Band members are the band's fields as they stand (the page enforces its
// own ranges), the id in its upper-case 36-character form. The text is
// compact, written by the settings model's strict codec, so a band holding a
// number that is not finite gives an error naming it instead of a payload.
// The ticker's background colour and opacity are not part of it: the bands
// exist only in the page.

#include "settings/JsonError.h"
#include "settings/JsonValue.h"
#include "settings/TickerParameters.h"

#include <string>

namespace halcyonite {

JsonValue tickerBandPayload(const TickerBand& band);
JsonValue tickerPayload(const TickerParameters& ticker, bool reduceMotion, double pixelScale);
JsonResult<std::string> makeTickerPayloadJson(const TickerParameters& ticker, bool reduceMotion, double pixelScale);

// A display's backing scale as the payload carries it: at least 1; a scale
// that is not a number counts as 1.
double tickerPixelScale(double backingScale);

} // namespace halcyonite
