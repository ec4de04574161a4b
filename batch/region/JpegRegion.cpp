#include "JpegRegion.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "Errors.h"
#include "JpegDecode.h"
#include "JpegIntervalDecoder.h"
#include "JpegObjects.h"
#include "JpegSourceChecks.h"
#include "JpegRegionDither.h"
#include "JpegRegionPlan.h"
#include "JpegRegionSource.h"
#include "JpegRegionTail.h"
#include "JpegRestartFilter.h"
#include "MemoryTuning.h"
#include "Messages.h"
#include "PictureCrop.h"

namespace {

// The parameters of the full decode with palette mode off; the pixels only match with these.
// A gray source's samples come out unquantised, as TGrayDither quantises them the way the
// library does for the full decode.
void SetDecompressionParameters(jpeg_decompress_struct& info, bool gray)
{
    SetSharedDecodeParameters(info);
    info.quantize_colors = FALSE;
    if (!gray)
        info.out_color_space = JCS_EXT_BGR;
}

// Columns decoded on each side of the rectangle's. Fancy upsampling reads one neighbour pixel
// and treats the decoded columns' edges as the picture's; block smoothing reads the DC values
// of two blocks on each side and takes the first decoded block's own for those on its left;
// and the upsampler only interpolates when a component has more than two samples in the
// decoded width. Two blocks of the widest component and one pixel cover all three.
std::int64_t ColumnMargin(const jpeg_decompress_struct& info)
{
    return 2 * DCTSIZE * info.max_h_samp_factor + 1;
}

TSpan DecodedColumns(const jpeg_decompress_struct& info, TSpan columns)
{
    return WidenedSpan(columns, ColumnMargin(info), info.image_width);
}

void StartDecompress(void* context) { jpeg_start_decompress(static_cast<j_decompress_ptr>(context)); }

// What a row loop needs; everything it points to lives in the caller.
struct TRowsStep {
    j_decompress_ptr info;
    TCropRect rect;
    TSpan rows;
    TSpan columns;  // the rectangle's columns inside the picture
    std::uint8_t* row;    // room for one decoded row
    TBitmap* crop;
    TGrayDither* dither;  // for a gray source
};

std::uint8_t* CropPixel(TRowsStep& step, std::int64_t pictureRow, std::int64_t pictureColumn)
{
    return step.crop->ScanLine(static_cast<std::int32_t>(pictureRow - step.rect.y)) +
           (pictureColumn - step.rect.x) * 3;
}

// Only a suspending source gives no row, and this one never suspends; should it happen, the
// loop ends as it does at the bottom of the picture.
bool ReadOneRow(j_decompress_ptr info, std::uint8_t* row)
{
    JSAMPROW rows[] = {row};
    return jpeg_read_scanlines(info, rows, 1) == 1;
}

// Decodes only the rectangle's columns (widened by the margin) and rows, skipping the rows
// above it; the library moves the first decoded column back to an iMCU boundary.
void ReadColorRows(void* context)
{
    auto& step = *static_cast<TRowsStep*>(context);
    j_decompress_ptr info = step.info;
    const TSpan decoded = DecodedColumns(*info, step.columns);
    JDIMENSION first = static_cast<JDIMENSION>(decoded.first);
    JDIMENSION width = static_cast<JDIMENSION>(decoded.Size());
    jpeg_crop_scanline(info, &first, &width);
    jpeg_skip_scanlines(info, static_cast<JDIMENSION>(step.rows.first));
    const std::size_t count = static_cast<std::size_t>(step.columns.Size()) * 3;
    const std::size_t offset = static_cast<std::size_t>(step.columns.first - first) * 3;
    while (info->output_scanline < step.rows.end) {
        const std::int64_t pictureRow = info->output_scanline;
        if (!ReadOneRow(info, step.row))
            return;
        std::memcpy(CropPixel(step, pictureRow, step.columns.first), step.row + offset, count);
    }
}

// The dither of a gray source carries its error along every row and down to the next, so
// every row above the rectangle is decoded and dithered at full width; only the copying
// starts late.
void ReadGrayRows(void* context)
{
    auto& step = *static_cast<TRowsStep*>(context);
    j_decompress_ptr info = step.info;
    while (info->output_scanline < step.rows.end) {
        const std::int64_t pictureRow = info->output_scanline;
        if (!ReadOneRow(info, step.row))
            return;
        step.dither->QuantizeRow(step.row);
        if (pictureRow < step.rows.first)
            continue;
        std::uint8_t* out = CropPixel(step, pictureRow, step.columns.first);
        for (std::int64_t column = step.columns.first; column < step.columns.end; ++column, out += 3)
            out[0] = out[1] = out[2] = step.row[column];
    }
}

// The pixels the row loop makes: a colour source's decoded columns in the rectangle's rows,
// a gray source's every column down to the rectangle's last row.
std::int64_t OutputPixels(const jpeg_decompress_struct& info, const TRowsStep& rows, bool gray)
{
    if (rows.rows.Empty() || rows.columns.Empty())
        return 0;
    if (gray)
        return rows.rows.end * info.image_width;
    return rows.rows.Size() * DecodedColumns(info, rows.columns).Size();
}

// The row above which the row loop decodes: the rectangle's last row, or none at all.
std::int64_t LastDecodedRow(const TRowsStep& rows)
{
    return rows.rows.Empty() || rows.columns.Empty() ? 0 : rows.rows.end;
}

// What a region decode gives: the crop; nothing, when the file's layout needs the full path;
// or nothing and decodeAgain, when the hook into the entropy decoder cut an interval where the
// full decode reads on differently, so that the crop must be decoded again without the hook.
struct TRegionOutcome {
    std::optional<TBitmap> crop;
    bool decodeAgain = false;
};

// Whether the entropy decoder of a file with restart markers may be hooked into.
enum class TIntervalHook { allowed, refused };

TRegionOutcome DecodeRegionFrom(TJpegFileSource& source, const std::string& path, const TCropRect& rect,
                                TIntervalHook hook)
{
    TJpegDecompressor decompressor;
    jpeg_decompress_struct& info = *decompressor.get();
    TJpegHeaderRead header{&info, &source};
    decompressor.Run(ReadJpegHeader, &header);
    RefuseUnsupportedSource(info, path);
    if (!IsProvenLayout(info))
        return {};
    const bool gray = IsGray(info);
    TRowsStep rows{&info, rect, CoveredSpan(rect.y, rect.height, info.image_height),
                   CoveredSpan(rect.x, rect.width, info.image_width), nullptr, nullptr, nullptr};
    decompressor.LimitWork(path, OutputPixels(info, rows, gray), LastDecodedRow(rows));
    // The library reads all scans of such a file before the first row anyway.
    if (jpeg_has_multiple_scans(&info)) {
        const std::vector<std::uint8_t>& rest = source.HoldRestInMemory();
        decompressor.ChargeLaterScans(LaterScansWork(info, rest.data(), rest.size()));
    }
    SetDecompressionParameters(info, gray);
    decompressor.Run(StartDecompress, &info);

    TBitmap crop;
    crop.SetSize(rect.width, rect.height, TPixelFormat::pf24bit);
    rows.crop = &crop;
    std::vector<std::uint8_t> row;
    TGrayDither dither(gray && !rows.rows.Empty() ? info.output_width : 0);
    std::optional<TRestartIntervalFilter> shortcut;  // read through until the file's end is judged
    std::optional<TRestartIntervalDecoder> intervalDecoder;
    if (!rows.rows.Empty() && !rows.columns.Empty()) {
        row.resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
        rows.row = row.data();
        rows.dither = &dither;
        if (!gray && HasRestartShortcut(info)) {
            const TRestartLayout layout{info.MCUs_per_row, info.MCU_rows_in_scan, info.restart_interval};
            const TMcuWindow window = CropMcuWindow(info, rows.rows, DecodedColumns(info, rows.columns));
            shortcut.emplace(layout, window, BlankIntervalData(info));
            source.FilterFromHere(*shortcut);
            if (hook == TIntervalHook::allowed && CanHookIntervalDecoding())
                intervalDecoder.emplace(info, layout, window);
        }
        decompressor.Run(gray ? ReadGrayRows : ReadColorRows, &rows);
    }
    // Where the fast path may have met FF bytes before a stuffed zero, the slow path it falls
    // back on can leave coefficients the fast one decoded from zero bits in the MCU.
    if (intervalDecoder && (intervalDecoder->Abandoned() || shortcut->PassedFillBeforeStuffedZero()))
        return {std::nullopt, true};
    // A file of several scans has been read to its end of image before the first row.
    if (!jpeg_has_multiple_scans(&info))
        JudgeRestOfScan(decompressor, source);
    return {std::move(crop), false};
}

// The crop, or nothing when the file's layout needs the full path. The whole file is read, as
// a decode of the whole file reads it: a file that ends before the size it had when it was
// opened fails with the read error, whatever else went wrong.
TRegionOutcome DecodeRegionOnce(const std::string& path, const TCropRect& rect, TIntervalHook hook)
{
    TJpegFileSource source(path);
    TRegionOutcome outcome;
    try {
        outcome = DecodeRegionFrom(source, path, rect, hook);
    } catch (const EVelmoraError&) {  // a read failure came first, and is what the full path reports
        source.ReadToEnd();
        if (source.ReadFailed())
            throw EReadError(Messages::StreamReadError());
        throw;
    }
    if (!outcome.crop)
        return outcome;  // the full path, or this one again, reads the file again
    source.ReadToEnd();
    if (source.ReadFailed())
        throw EReadError(Messages::StreamReadError());
    return outcome;
}

std::optional<TBitmap> DecodeRegion(const std::string& path, const TCropRect& rect)
{
    TRegionOutcome outcome = DecodeRegionOnce(path, rect, TIntervalHook::allowed);
    if (outcome.decodeAgain)
        outcome = DecodeRegionOnce(path, rect, TIntervalHook::refused);
    return std::move(outcome.crop);
}

}  // namespace

TBitmap LoadAndCutCrop(const std::string& path, const TCropTexts& texts, bool paletteMode)
{
    KeepFreedMemoryForReuse();
    const std::optional<TCropRect> rect = MakeableCropRectOf(texts);
    // Palette mode quantises over the whole picture in two passes; texts that give no crop
    // fail only after the whole file has been decoded. Both need the full path.
    if (paletteMode || !rect)
        return CutCropPicture(LoadSourcePicture(path, paletteMode), texts);
    std::optional<TBitmap> crop = DecodeRegion(path, *rect);
    if (!crop)
        return CutCropPicture(LoadSourcePicture(path, paletteMode), texts);
    return std::move(*crop);
}
