// Reading and checking clip recipes (format in ClipLibrary.h).
#include "engine/audio/ClipLibrary.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "engine/core/DataError.h"

namespace engine {

namespace {

// A fault inside one clip; the caller adds the file and the clip's name.
struct RecipeError {
  std::string what;
};

// Being noreturn lets WaveOf end on this call without a return value after it.
[[noreturn]] void Fail(const std::string& what) { throw RecipeError{what}; }

std::string Kind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "true or false";
    case nlohmann::json::value_t::null: return "null";
    default: return "a number";
  }
}

// Rejects misspelt keys instead of letting them fall back to a default unnoticed. `where` is the
// path so far, such as "voice 1: note 2: ", and goes in front of the message.
void OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) Fail(where + "unknown key '" + it.key() + "'");
  }
}

float Number(const nlohmann::json& j, const char* key, float fallback, float min, float max,
             const std::string& where) {
  // Only an absent key gives the fallback, which is not range-checked; a key written as null is an
  // error below.
  if (!j.contains(key)) return fallback;
  const auto& v = j.at(key);
  if (!v.is_number()) Fail(where + "'" + key + "' should be a number, not " + Kind(v));
  double d = v.get<double>();
  // Both limits are allowed values, and the test runs on the double, before narrowing to float.
  if (!std::isfinite(d) || d < min || d > max) {
    std::ostringstream s;
    s << where << "'" << key << "' is " << d << ", outside " << min << ".." << max;
    Fail(s.str());
  }
  return static_cast<float>(d);
}

Wave WaveOf(const nlohmann::json& j, const std::string& where) {
  if (!j.is_string()) Fail(where + "'wave' should be a string, not " + Kind(j));
  const std::string w = j.get<std::string>();
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "triangle") return Wave::Triangle;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  Fail(where + "unknown wave '" + w + "' (expected sine, square, triangle, saw or noise)");
}

// A pitch as data writes it: a name, Hz as text or number, "-" (rest) or "x" (a noise hit).
float PitchValue(const nlohmann::json& j, bool noise, const std::string& where) {
  if (j.is_number()) {
    double hz = j.get<double>();
    // Written as a negated range so that NaN would fail as well. A plain 0 is refused too: a rest
    // has to be written "-".
    if (!(hz > 0 && hz <= 20000)) Fail(where + "frequency " + j.dump() + " Hz is outside 0..20000");
    return static_cast<float>(hz);
  }
  if (!j.is_string()) Fail(where + "a pitch should be a name or a number, not " + Kind(j));
  const std::string text = j.get<std::string>();
  if (text == "-") return 0;
  if (text == "x") {
    if (!noise) Fail(where + "'x' (a hit) belongs to noise voices; give a pitch");
    // Any positive value would do: AddVoice skips notes at 0 as rests, and its noise branch draws
    // samples without looking at the frequency.
    return 1;
  }
  float hz = 0;
  // The range matters for frequency text such as "25000"; named pitches stop at B#9, about 16.7
  // kHz, and pass it.
  if (!ClipLibrary::PitchOf(text, hz) || !(hz > 0 && hz <= 20000))
    Fail(where + "unknown pitch '" + text + "'");
  return hz;
}

// Reads either form of note into Hz and seconds. secondsPerBeat is 0 when the clip has no bpm,
// which makes a string's length count as seconds and makes 'beats' in an object an error.
Note NoteOf(const nlohmann::json& j, float secondsPerBeat, bool noise, const std::string& where) {
  Note n;
  float length = 0;
  if (j.is_string()) {
    std::istringstream in(j.get<std::string>());
    std::string pitch, len, rest;
    in >> pitch >> len >> rest;
    // `rest` catches a third word, so "C5 1 2" is refused rather than read as "C5 1".
    if (pitch.empty() || len.empty() || !rest.empty())
      Fail(where + "'" + j.get<std::string>() + "' should read \"<pitch> <length>\"");
    // Each side of the arrow goes through PitchValue as text, so names and frequencies can be
    // mixed, as in "A4>880".
    if (auto arrow = pitch.find('>'); arrow != std::string::npos) {
      n.frequency = PitchValue(pitch.substr(0, arrow), noise, where);
      n.toFrequency = PitchValue(pitch.substr(arrow + 1), noise, where);
      // A sweep multiplies the start frequency by a ratio, so it needs two non-zero ends; a target
      // of 0 would also be read later as no sweep.
      if (n.frequency == 0 || n.toFrequency == 0) Fail(where + "a rest cannot sweep");
    } else {
      n.frequency = PitchValue(pitch, noise, where);
    }
    auto [end, ec] = std::from_chars(len.data(), len.data() + len.size(), length);
    if (ec != std::errc() || end != len.data() + len.size())
      Fail(where + "length '" + len + "' is not a number");
    // At 240 bpm a beat lasts 0.25 s, so "B5 0.5" becomes 0.125 s; without bpm the same text is
    // 0.5 s.
    length *= secondsPerBeat > 0 ? secondsPerBeat : 1;
  } else if (j.is_object()) {
    OnlyKeys(j, {"note", "freq", "to", "len", "beats", "vol"}, where);
    // Equal answers mean both keys are present or both are missing, and either case is an error.
    // 'len' and 'beats' are tested the same way below.
    if (j.contains("note") == j.contains("freq")) Fail(where + "give one of 'note' and 'freq'");
    n.frequency = PitchValue(j.contains("note") ? j.at("note") : j.at("freq"), noise, where);
    if (j.contains("to")) {
      n.toFrequency = PitchValue(j.at("to"), noise, where);
      if (n.frequency == 0 || n.toFrequency == 0) Fail(where + "a rest cannot sweep");
    }
    if (j.contains("len") == j.contains("beats")) Fail(where + "give one of 'len' and 'beats'");
    if (j.contains("beats")) {
      if (secondsPerBeat <= 0) Fail(where + "'beats' needs the clip's 'bpm'");
      length = Number(j, "beats", 0, 0, 1000, where) * secondsPerBeat;
    } else {
      length = Number(j, "len", 0, 0, 1000, where);
    }
    n.volume = Number(j, "vol", 1, 0, 1, where);
  } else {
    Fail(where + "a note should be a string or an object, not " + Kind(j));
  }
  // Checked after the conversion to seconds. The negated test also stops a NaN that from_chars
  // accepted in a string, and the upper bound stops infinity.
  if (!(length > 0) || length > 600) Fail(where + "length should be above 0 and at most 600 s");
  n.length = length;
  return n;
}

Envelope EnvelopeOf(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) Fail(where + "'envelope' should be an object, not " + Kind(j));
  OnlyKeys(j, {"attack", "decay", "sustain", "release"}, where + "envelope: ");
  // Each default serves as the fallback for its own key, so an envelope that gives only "attack"
  // keeps the struct's other values.
  Envelope e;
  e.attack = Number(j, "attack", e.attack, 0, 10, where + "envelope: ");
  e.decay = Number(j, "decay", e.decay, 0, 10, where + "envelope: ");
  e.sustain = Number(j, "sustain", e.sustain, 0, 1, where + "envelope: ");
  e.release = Number(j, "release", e.release, 0, 10, where + "envelope: ");
  return e;
}

Voice VoiceOf(const nlohmann::json& j, float secondsPerBeat, const std::string& where) {
  if (!j.is_object()) Fail(where + "should be an object, not " + Kind(j));
  OnlyKeys(j, {"wave", "gain", "start", "duty", "seed", "repeat", "envelope", "notes"}, where);
  Voice v;
  if (!j.contains("wave")) Fail(where + "has no 'wave'");
  v.wave = WaveOf(j.at("wave"), where);
  v.gain = Number(j, "gain", 1, 0, 1, where);
  v.start = Number(j, "start", 0, 0, 600, where);
  // As floats these limits lie just outside 0.01 and 0.99, so both values written in the data pass
  // the double comparison.
  v.duty = Number(j, "duty", 0.5f, 0.01f, 0.99f, where);
  // The value passes through a float, which holds whole numbers exactly up to 16777216, so each
  // whole seed up to the 1e6 limit arrives unchanged. A fraction is cut off, here and for
  // 'repeat'.
  v.seed = static_cast<uint32_t>(Number(j, "seed", 1, 1, 1e6f, where));
  const int repeat = static_cast<int>(Number(j, "repeat", 1, 1, 64, where));
  if (j.contains("envelope")) v.envelope = EnvelopeOf(j.at("envelope"), where);
  if (!j.contains("notes") || !j.at("notes").is_array() || j.at("notes").empty())
    Fail(where + "'notes' should be a list of at least one note");
  const auto& notes = j.at("notes");
  std::vector<Note> row;
  for (size_t i = 0; i < notes.size(); ++i)
    row.push_back(NoteOf(notes[i], secondsPerBeat, v.wave == Wave::Noise,
                         where + "note " + std::to_string(i + 1) + ": "));
  // The row is parsed once and then copied end to end: two notes with a repeat of 3 give six
  // notes, and later code needs no notion of repeats.
  for (int r = 0; r < repeat; ++r) v.notes.insert(v.notes.end(), row.begin(), row.end());
  // The start offset and the repeats count towards the limit, which bounds the buffer Render
  // allocates for the clip.
  if (v.start + v.Length() > 600) Fail(where + "ends after 600 s");
  return v;
}

// Expects an object whose "name" is already known to be a string, as Parse ensures; otherwise at()
// or get() would throw the JSON library's own exception, which Parse does not catch.
ClipRecipe RecipeOf(const nlohmann::json& j) {
  OnlyKeys(j, {"name", "gain", "bpm", "voices"}, "");
  ClipRecipe c;
  c.name = j.at("name").get<std::string>();
  c.gain = Number(j, "gain", 1, 0, 1, "");
  const float bpm = Number(j, "bpm", 0, 0, 1000, "");
  // 0 stands for "no tempo" all the way down to NoteOf; 240 bpm gives 0.25.
  const float secondsPerBeat = bpm > 0 ? 60.0f / bpm : 0;
  if (!j.contains("voices") || !j.at("voices").is_array() || j.at("voices").empty())
    Fail("'voices' should be a list of at least one voice");
  const auto& voices = j.at("voices");
  for (size_t i = 0; i < voices.size(); ++i)
    c.voices.push_back(VoiceOf(voices[i], secondsPerBeat, "voice " + std::to_string(i + 1) + ": "));
  return c;
}

}  // namespace

// Text starting with a digit is read as a frequency, anything else as letter, optional accidental
// and octave. Use `hz` only when the result is true: "440x" fails after 440 has been stored.
bool ClipLibrary::PitchOf(const std::string& text, float& hz) {
  if (text.empty()) return false;
  if (std::isdigit(static_cast<unsigned char>(text[0]))) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hz);
    return ec == std::errc() && end == text.data() + text.size();
  }
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  // Accidentals are not wrapped into the octave: Cb4 is semitone -1 of octave 4, which comes out
  // as B3. The flat sign is a lower-case b, while the letter may be in either case.
  if (i < text.size() && (text[i] == '#' || text[i] == 'b')) semitone += text[i++] == '#' ? 1 : -1;
  int octave = 0;
  auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), octave);
  // from_chars accepts a minus sign, hence the test for a negative octave; text without an octave,
  // such as "C#", fails as well.
  if (ec != std::errc() || end != text.data() + text.size() || i == text.size() || octave < 0 || octave > 9)
    return false;
  // Semitones from A4: A4 gives 0 and 440 Hz, C5 gives 12 + 0 - 9 = 3 and about 523.25 Hz.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  hz = 440.0f * std::pow(2.0f, fromA4 / 12.0f);
  return true;
}

const ClipRecipe* ClipLibrary::Find(const std::string& name) const {
  auto it = _clips.find(name);
  return it == _clips.end() ? nullptr : &it->second;
}

// The names come out sorted, since they follow the map's order and not the file's.
std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> out;
  for (auto& [name, clip] : _clips) out.push_back(name);
  return out;
}

std::shared_ptr<const ClipLibrary> ClipLibrary::FromJson(const nlohmann::json& j, const std::string& file,
                                                         Assets&) {
  return Parse(j, file);
}

// All or nothing: the first bad clip throws and no partial library is returned. A clip is labelled
// by its position, counted from 1, until its name is known to be usable.
std::shared_ptr<const ClipLibrary> ClipLibrary::Parse(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object() || !j.contains("clips") || !j.at("clips").is_array())
    throw DataError(file + ": expected an object with a list \"clips\"");
  auto library = std::make_shared<ClipLibrary>();
  const auto& clips = j.at("clips");
  for (size_t i = 0; i < clips.size(); ++i) {
    const auto& c = clips[i];
    std::string label = "clip " + std::to_string(i + 1);
    if (!c.is_object() || !c.contains("name") || !c.at("name").is_string() ||
        c.at("name").get<std::string>().empty())
      throw DataError(file + ": " + label + ": needs a non-empty \"name\"");
    label = "clip '" + c.at("name").get<std::string>() + "'";
    try {
      ClipRecipe recipe = RecipeOf(c);
      // This DataError passes the handler below, which catches only RecipeError, so the file and
      // the label are not added twice.
      if (library->_clips.count(recipe.name))
        throw DataError(file + ": " + label + ": the name is used twice");
      library->_clips.emplace(recipe.name, std::move(recipe));
    } catch (const RecipeError& e) {
      throw DataError(file + ": " + label + ": " + e.what);
    }
  }
  return library;
}

}  // namespace engine
