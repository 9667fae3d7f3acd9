#pragma once
// The settings model's JSON codec: strict, small, and exact about numbers.
//
// What it does
// - JsonValue (JsonValue.h): null, Boolean, integer, real, string, array and
//   object. Integers and reals are separate kinds; a real made from a float
//   is written as the shortest text that reads back as that float. Objects
//   (JsonObject) keep insertion order, which is the order they are written.
// - JsonWriter::write(value) -> JsonResult<std::string>: compact UTF-8 text.
//   Refuses NaN and infinities (never writes null in their place) and
//   strings that are not UTF-8, naming the member: "numbers.speed: NaN …".
//   Quotes, backslashes and control characters are escaped; other UTF-8
//   passes through. Numbers are formatted without the process locale.
// - JsonReader::read(text) -> JsonResult<JsonValue>: RFC 8259 exactly; refuses
//   malformed text, trailing text, duplicate member names, invalid UTF-8,
//   bad surrogates, numbers that overflow a double and nesting past
//   Options::maxDepth (128). Errors give line and column.
// - fromJson / toJson / decodeJson (JsonCoding.h): typed field conversions,
//   enumerations by raw value, lists; JsonObjectReader (JsonObjectReader.h)
//   reads a record's required and optional members.
//
// What it does not do
// - No pretty printing, comments, or lenient modes; no streaming; no
//   member-order-insensitive equality (objects compare in order).
//
// One round trip:
//   JsonObject o;
//   o.set("keyCode", 35).set("scale", 0.9f);
//   auto text = JsonWriter::write(o);          // {"keyCode":35,"scale":0.9}
//   auto back = JsonReader::read(*text);
//   float scale = 0;
//   JsonObjectReader(*back).require("scale", scale);

#include "settings/JsonCoding.h"
#include "settings/JsonError.h"
#include "settings/JsonObjectReader.h"
#include "settings/JsonReader.h"
#include "settings/JsonValue.h"
#include "settings/JsonWriter.h"
