#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/fake/fake_areas.h"

namespace tz::fake {

namespace {

std::int32_t ReadLittleEndian32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<std::int32_t>(value);
}

}  // namespace

int FakeRuntime::MousePointer() const {
  return fake_.mouse_pointers.empty() ? platform::vbDefault : fake_.mouse_pointers.back();
}

int FakeRuntime::MsgBox(const Text& prompt, int style, const Text& title) {
  fake_.message_boxes.push_back({prompt, style, title});
  if (fake_.message_box_answers.empty()) return platform::vbOK;
  const int answer = fake_.message_box_answers.front();
  fake_.message_box_answers.pop_front();
  return answer;
}

platform::PictureRef FakeRuntime::LoadPicture(const Text& path) {
  if (auto it = fake_.pictures.find(path); it != fake_.pictures.end()) {
    return std::make_shared<FakePicture>(it->second.first * fake_.twips_per_pixel_x,
                                         it->second.second * fake_.twips_per_pixel_y);
  }
  std::ifstream file(text::ToUtf8(path), std::ios::binary);
  if (!file) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return LoadPictureData(bytes);
}

// The fake backend reads only a bitmap's or an icon's header: its size is all the model needs.
platform::PictureRef FakeRuntime::LoadPictureData(std::string_view bytes) {
  if (bytes.size() >= 8 && bytes.substr(0, 4) == std::string_view("\0\0\1\0", 4)) {
    const int width = static_cast<unsigned char>(bytes[6]),
              height = static_cast<unsigned char>(bytes[7]);
    return std::make_shared<FakePicture>((width ? width : 256) * fake_.twips_per_pixel_x,
                                         (height ? height : 256) * fake_.twips_per_pixel_y);
  }
  if (bytes.size() < 26 || bytes.substr(0, 2) != "BM") return nullptr;
  const std::int32_t width = ReadLittleEndian32(bytes, 18);
  const std::int32_t height = ReadLittleEndian32(bytes, 22);
  if (width <= 0 || height == 0 || height == INT32_MIN) return nullptr;
  return std::make_shared<FakePicture>(width * fake_.twips_per_pixel_x,
                                       (height < 0 ? -height : height) * fake_.twips_per_pixel_y);
}

}  // namespace tz::fake
