/*
 * Keeps the viewer's wording in constant arrays; the filter exports its length because a
 * string-length count would stop at its first inner NUL.
 */
#include "viewer_texts.h"

const char ViewerTitle[] = "VELK32 環境情報";
const char NoReportMessage[] = "環境情報を作成できませんでした（メモリ不足）。";
const char NoRefreshMessage[] =
    "新しい環境情報を作成できませんでした（メモリ不足）。表示中の情報はそのままです。";
const char NoCopyMessage[] =
    "クリップボードにコピーできませんでした。ほかのプログラムが使用中か、メモリ不足です。";
const char NoSaveMessage[] = "ファイルに保存できませんでした。保存先とディスクの空きを確認してください。";
const char NoWindowMessage[] = "ウィンドウを作成できませんでした。";
const char SaveFilter[] = "テキスト文書 (*.txt)\0*.txt\0すべてのファイル (*.*)\0*.*\0";
/* The list ends with an empty text: the NUL that the copy adds. */
const int SaveFilterLength = sizeof SaveFilter - 1;
const char SaveDefaultName[] = "VELK32.txt";
/* No leading dot: the save dialog puts in its own. */
const char SaveDefaultExtension[] = "txt";
const char JapaneseFontFace[] = "ＭＳ ゴシック";
const char JapaneseFontFaceLatin[] = "MS Gothic";
