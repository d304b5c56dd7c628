/*
 * Keeps one list of names and code points from which the emoji accessors are generated.
 * VORN_EMOTICONS takes a macro X and applies it to each pair. The class below expands the list
 * into declarations, and the source file expands it again into definitions that encode the code
 * point, so a new entry in the list yields both and the two cannot drift apart. allEmoticons
 * stands apart from the list: its codes are written out in the source file, and a change to one
 * does not reach the other.
 */
#pragma once

#include <string>
#include <vector>

namespace vorn {

// Every character of the Unicode "Emoticons" block but U+1F641 to U+1F644, by its Unicode name,
// in code-point order.
#define VORN_EMOTICONS(X) \
  X(grinningFace, 0x1F600) \
  X(grinningFaceWithSmilingEyes, 0x1F601) \
  X(faceWithTearsOfJoy, 0x1F602) \
  X(smilingFaceWithOpenMouth, 0x1F603) \
  X(smilingFaceWithOpenMouthAndSmilingEyes, 0x1F604) \
  X(smilingFaceWithOpenMouthAndColdSweat, 0x1F605) \
  X(smilingFaceWithOpenMouthAndTightlyClosedEyes, 0x1F606) \
  X(smilingFaceWithHalo, 0x1F607) \
  X(smilingFaceWithHorns, 0x1F608) \
  X(winkingFace, 0x1F609) \
  X(smilingFaceWithSmilingEyes, 0x1F60A) \
  X(faceSavouringDeliciousFood, 0x1F60B) \
  X(relievedFace, 0x1F60C) \
  X(smilingFaceWithHeartShapedEyes, 0x1F60D) \
  X(smilingFaceWithSunglasses, 0x1F60E) \
  X(smirkingFace, 0x1F60F) \
  X(neutralFace, 0x1F610) \
  X(expressionlessFace, 0x1F611) \
  X(unamusedFace, 0x1F612) \
  X(faceWithColdSweat, 0x1F613) \
  X(pensiveFace, 0x1F614) \
  X(confusedFace, 0x1F615) \
  X(confoundedFace, 0x1F616) \
  X(kissingFace, 0x1F617) \
  X(faceThrowingAKiss, 0x1F618) \
  X(kissingFaceWithSmilingEyes, 0x1F619) \
  X(kissingFaceWithClosedEyes, 0x1F61A) \
  X(faceWithStuckOutTongue, 0x1F61B) \
  X(faceWithStuckOutTongueAndWinkingEye, 0x1F61C) \
  X(faceWithStuckOutTongueAndTightlyClosedEyes, 0x1F61D) \
  X(disappointedFace, 0x1F61E) \
  X(worriedFace, 0x1F61F) \
  X(angryFace, 0x1F620) \
  X(poutingFace, 0x1F621) \
  X(cryingFace, 0x1F622) \
  X(perseveringFace, 0x1F623) \
  X(faceWithLookOfTriumph, 0x1F624) \
  X(disappointedButRelievedFace, 0x1F625) \
  X(frowningFaceWithOpenMouth, 0x1F626) \
  X(anguishedFace, 0x1F627) \
  X(fearfulFace, 0x1F628) \
  X(wearyFace, 0x1F629) \
  X(sleepyFace, 0x1F62A) \
  X(tiredFace, 0x1F62B) \
  X(grimacingFace, 0x1F62C) \
  X(loudlyCryingFace, 0x1F62D) \
  X(faceWithOpenMouth, 0x1F62E) \
  X(hushedFace, 0x1F62F) \
  X(faceWithOpenMouthAndColdSweat, 0x1F630) \
  X(faceScreamingInFear, 0x1F631) \
  X(astonishedFace, 0x1F632) \
  X(flushedFace, 0x1F633) \
  X(sleepingFace, 0x1F634) \
  X(dizzyFace, 0x1F635) \
  X(faceWithoutMouth, 0x1F636) \
  X(faceWithMedicalMask, 0x1F637) \
  X(grinningCatFaceWithSmilingEyes, 0x1F638) \
  X(catFaceWithTearsOfJoy, 0x1F639) \
  X(smilingCatFaceWithOpenMouth, 0x1F63A) \
  X(smilingCatFaceWithHeartShapedEyes, 0x1F63B) \
  X(catFaceWithWrySmile, 0x1F63C) \
  X(kissingCatFaceWithClosedEyes, 0x1F63D) \
  X(poutingCatFace, 0x1F63E) \
  X(cryingCatFace, 0x1F63F) \
  X(wearyCatFace, 0x1F640) \
  X(faceWithNoGoodGesture, 0x1F645) \
  X(faceWithOkGesture, 0x1F646) \
  X(personBowingDeeply, 0x1F647) \
  X(seeNoEvilMonkey, 0x1F648) \
  X(hearNoEvilMonkey, 0x1F649) \
  X(speakNoEvilMonkey, 0x1F64A) \
  X(happyPersonRaisingOneHand, 0x1F64B) \
  X(personRaisingBothHandsInCelebration, 0x1F64C) \
  X(personFrowning, 0x1F64D) \
  X(personWithPoutingFace, 0x1F64E) \
  X(personWithFoldedHands, 0x1F64F)

// A small emoji catalogue: the emoticons block by name, and the chat's emoticon choice.
class EmojiEmoticons {
 public:
  // The 35 emoji of the chat's emoticon table (with the heart-eyes face before the kissing face
  // with closed eyes), each a new string.
  static std::vector<std::string> allEmoticons();

// Turns an entry into a declaration, so X(grinningFace, 0x1F600) becomes "static std::string
// grinningFace();". The code is unused here and matters only in the definition. An entry's name
// must therefore be a valid identifier, unique in the class and different from allEmoticons.
#define VORN_EMOTICON_ACCESSOR(name, code) static std::string name();
  // The helper macro is undefined right after this expansion because the source file defines the
  // same macro name with another body.
  VORN_EMOTICONS(VORN_EMOTICON_ACCESSOR)
#undef VORN_EMOTICON_ACCESSOR
};

}  // namespace vorn
