/*
 * Answers the program's runtime calls from the test's script and logs them in the FakeBackend.
 * Pictures go through the decoders, but only their size in twips is kept.
 */
#include "platform/fake/fake_areas.h"
#include "platform/pictures/picture_decoder.h"

namespace tz::fake {

namespace {

// A decoded picture's natural size, kept without its pixels.
platform::PictureRef SizeOf(const std::optional<pictures::DecodedPicture>& picture,
                            const FakeBackend& fake) {
  // A failed decode becomes a null picture, which is how both load methods report failure.
  if (!picture) return nullptr;
  // A metafile's size is already in twips and passes through unscaled. Other kinds are measured in
  // pixels: 100 wide at 15 twips per pixel gives 1500.
  if (picture->kind == pictures::DecodedPicture::Kind::Metafile) {
    return std::make_shared<FakePicture>(static_cast<forms::Twips>(picture->metafile.width_twips),
                                         static_cast<forms::Twips>(picture->metafile.height_twips));
  }
  return std::make_shared<FakePicture>(picture->natural_width * fake.twips_per_pixel_x,
                                       picture->natural_height * fake.twips_per_pixel_y);
}

}  // namespace

int FakeRuntime::MousePointer() const {
  // Until a pointer has been set, the default one is reported.
  return fake_.mouse_pointers.empty() ? platform::vbDefault : fake_.mouse_pointers.back();
}

int FakeRuntime::MsgBox(const Text& prompt, int style, const Text& title) {
  // Logged before the answer is chosen, so boxes that fall back to vbOK are recorded too.
  fake_.message_boxes.push_back({prompt, style, title});
  if (fake_.message_box_answers.empty()) return platform::vbOK;
  const int answer = fake_.message_box_answers.front();
  fake_.message_box_answers.pop_front();
  return answer;
}

platform::PictureRef FakeRuntime::LoadPicture(const Text& path, platform::PixelSize bound) {
  // Recorded before decoding, so a file that fails to load still leaves its bound. LoadPictureData
  // records none.
  fake_.picture_bounds.push_back(bound);
  return SizeOf(pictures::DecodePictureFile(path, bound.width, bound.height), fake_);
}

// The same decoders as a real backend's, so that the sizes and the failures agree; only the
// size is kept.
platform::PictureRef FakeRuntime::LoadPictureData(std::string_view bytes,
                                                  platform::PixelSize bound) {
  return SizeOf(pictures::DecodePicture(bytes, bound.width, bound.height), fake_);
}

}  // namespace tz::fake
