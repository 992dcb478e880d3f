// SPDX-License-Identifier: MIT
#include "WicPng.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Owns one COM interface pointer and releases it.
template <typename Interface>
class TComPointer {
  public:
    TComPointer() = default;
    TComPointer(const TComPointer&) = delete;
    TComPointer& operator=(const TComPointer&) = delete;
    ~TComPointer() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    // Each holder here is filled once, through put() or put_void(), while it is still empty, and
    // the destructor releases whatever the call stored.
    Interface** put() { return &pointer_; }
    // For calls that take a void** out parameter.
    void** put_void() { return reinterpret_cast<void**>(&pointer_); }

  private:
    Interface* pointer_ = nullptr;
};

// The step names the part that failed; for example, "The PNG encoder" with E_INVALIDARG gives "The
// PNG encoder failed (0x80070057)", and snprintf cuts a longer text to 95 characters.
std::string HresultText(const char* step, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", step,
                  static_cast<unsigned long>(result));
    return text;
}

// Asks COM for the in-process WIC factory, which fails unless COM is initialised on this thread;
// the HRESULT is handed back so the caller can put it into the failure text.
bool MakeFactory(TComPointer<IWICImagingFactory>& factory, HRESULT& result) {
    result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, factory.put_void());
    return SUCCEEDED(result);
}

}  // namespace

// A thread already in a multithreaded apartment gets RPC_E_CHANGED_MODE, which counts as failure,
// so no CoUninitialize is owed for it.
TComSession::TComSession() {
    const HRESULT result =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // S_FALSE: already initialised here, which still wants its CoUninitialize.
    initialised_ = SUCCEEDED(result);
}

TComSession::~TComSession() {
    if (initialised_) CoUninitialize();
}

// The steps run in order: factory, memory stream, encoder, frame, pixel format, rows, commits,
// then a copy of the stream's bytes. The first failure returns nothing, with its step named in
// `failure`.
std::optional<std::string> EncodePng(const dotplot::RgbPixels& pixels, std::string* failure) {
    const auto fail = [failure](const char* step, HRESULT result) -> std::optional<std::string> {
        if (failure != nullptr) *failure = HresultText(step, result);
        return std::nullopt;
    };
    const std::uint32_t width = pixels.width;
    const std::uint32_t height = pixels.height;
    // Each input row must hold three bytes a pixel; for example, a width of 100 needs a stride of
    // at least 300.
    if (pixels.data == nullptr || width == 0 || height == 0 ||
        pixels.stride < std::size_t{width} * 3)
        return fail("The picture", E_INVALIDARG);
    HRESULT result = S_OK;
    TComPointer<IWICImagingFactory> factory;
    if (!MakeFactory(factory, result)) return fail("The imaging component", result);
    TComPointer<IStream> stream;
    // The stream owns its memory and frees it when released.
    result = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
    if (FAILED(result)) return fail("The memory stream", result);
    TComPointer<IWICBitmapEncoder> encoder;
    result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put());
    if (FAILED(result)) return fail("The PNG encoder", result);
    // Without a cache the encoder writes straight into the memory stream, so the bytes are there
    // once both commits have run.
    result = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
    if (FAILED(result)) return fail("The PNG encoder", result);
    TComPointer<IWICBitmapFrameEncode> frame;
    result = encoder->CreateNewFrame(frame.put(), nullptr);
    if (FAILED(result)) return fail("The PNG frame", result);
    result = frame->Initialize(nullptr);
    if (SUCCEEDED(result)) result = frame->SetSize(width, height);
    // Grey pixels as one grey channel, as long as the encoder takes it; otherwise, and for
    // colour, 24-bit BGR, the one every PNG encoder takes.
    WICPixelFormatGUID format = GUID_WICPixelFormat8bppGray;
    if (!dotplot::AllGrey(pixels)) format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may replace the asked format with the nearest one the encoder takes, which is
    // why the format is checked again after it.
    if (SUCCEEDED(result)) result = frame->SetPixelFormat(&format);
    if (FAILED(result)) return fail("The PNG frame", result);
    // If grey was replaced, colour is asked for instead; an encoder that will not take 24-bit BGR
    // either ends the export with E_NOTIMPL.
    if (!IsEqualGUID(format, GUID_WICPixelFormat8bppGray)) {
        format = GUID_WICPixelFormat24bppBGR;
        result = frame->SetPixelFormat(&format);
        if (FAILED(result) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
            return fail("The PNG pixel format", FAILED(result) ? result : E_NOTIMPL);
    }
    const bool grey = IsEqualGUID(format, GUID_WICPixelFormat8bppGray);
    // Rows are packed with no padding, whatever the input's stride; for example, 100 pixels give
    // 100 bytes a row in grey and 300 in colour.
    const UINT stride = grey ? width : width * 3;
    std::vector<std::uint8_t> rows(std::size_t{stride} * height);
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* const in = pixels.Row(row);
        std::uint8_t* const out = rows.data() + std::size_t{row} * stride;
        for (std::uint32_t column = 0; column < width; ++column) {
            // Grey takes the first channel, since every channel is equal there; colour reverses
            // the three bytes into the encoder's BGR order.
            const std::uint8_t* const pixel = in + std::size_t{column} * 3;
            if (grey) {
                out[column] = pixel[0];
            } else {
                out[column * 3] = pixel[2];
                out[column * 3 + 1] = pixel[1];
                out[column * 3 + 2] = pixel[0];
            }
        }
    }
    result = frame->WritePixels(height, stride, stride * height, rows.data());
    if (SUCCEEDED(result)) result = frame->Commit();
    if (SUCCEEDED(result)) result = encoder->Commit();
    if (FAILED(result)) return fail("Writing the PNG", result);

    // The HGLOBAL can be larger than what was written, so the PNG's length is taken from Stat and
    // not from the memory block.
    STATSTG status{};
    result = stream->Stat(&status, STATFLAG_NONAME);
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(result)) result = GetHGlobalFromStream(stream.get(), &memory);
    if (FAILED(result)) return fail("The memory stream", result);
    const auto size = static_cast<std::size_t>(status.cbSize.QuadPart);
    const void* bytes = GlobalLock(memory);
    if (bytes == nullptr) return fail("The memory stream", E_OUTOFMEMORY);
    // The bytes are copied while the block is locked; releasing the stream when the function
    // returns frees the block.
    std::string png(static_cast<const char*>(bytes), size);
    GlobalUnlock(memory);
    return png;
}

std::optional<dotplot::RgbImage> DecodePng(std::string_view png) {
    HRESULT result = S_OK;
    TComPointer<IWICImagingFactory> factory;
    if (!MakeFactory(factory, result)) return std::nullopt;
    TComPointer<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put()))) return std::nullopt;
    // The stream reads the caller's bytes in place, without copying them, for as long as this
    // function runs.
    if (FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())),
                                            static_cast<DWORD>(png.size()))))
        return std::nullopt;
    TComPointer<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())))
        return std::nullopt;
    TComPointer<IWICBitmapFrameDecode> frame;
    // Only the first frame is read.
    if (FAILED(decoder->GetFrame(0, frame.put()))) return std::nullopt;
    TComPointer<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.put()))) return std::nullopt;
    // 32-bit BGRA, which every decoder's formats convert to.
    if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    dotplot::RgbImage decoded;
    if (FAILED(converter->GetSize(&decoded.width, &decoded.height))) return std::nullopt;
    const std::size_t count = std::size_t{decoded.width} * decoded.height;
    std::vector<std::uint8_t> bgra(count * 4);
    // Each row of the BGRA buffer takes four bytes a pixel and has no padding.
    if (FAILED(converter->CopyPixels(nullptr, decoded.width * 4, static_cast<UINT>(bgra.size()),
                                     bgra.data())))
        return std::nullopt;
    decoded.pixels.resize(count);
    // Alpha is dropped and the order is turned to red, green, blue; for example, the bytes 10, 20,
    // 30, 255 give red 30, green 20, blue 10.
    for (std::size_t index = 0; index < count; ++index)
        decoded.pixels[index] = {bgra[index * 4 + 2], bgra[index * 4 + 1], bgra[index * 4]};
    return decoded;
}
