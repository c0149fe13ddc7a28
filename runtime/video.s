; LCD and VRAM helpers. Everything here polls LY and STAT; the interrupts (serial and frame) are
; held off between a STAT reading and the VRAM accesses it allows, so that the accesses stay
; inside the time the reading guarantees.
;
; The picture moves only between frames: SCY and the window's switch are written by the frame
; interrupt (FrameView), from what the screens leave in hScrollY and hKeyboardShown; a change of
; tiles that a frame must show whole waits until the beam is away from it (AwaitBeamAway).

	.module video
	.include "hardware.inc"
	.include "memory.inc"

	.globl VramPut, VramGet, VramFill, VramClearRow, LcdOff, LcdOn, ClearBgMap
	.globl FrameView, AwaitBeamAway, KeyboardHintBar, KeyboardHintKeys

; The keyboard's hint bars take turns, each for HINT_FRAMES frames (about two seconds).
HINT_FRAMES = 128
	CHECK_EQUAL ^/HINT_FRAMES * 2/, 256, Check_failed_FrameView_needs_two_hint_bars_in_the_256_frames_it_counts

; VramClearRow's stores: the last ends 4 + 2 * SCREEN_COLUMNS M-cycles after the STAT reading
; that sees an HBlank begin, at most 8 M-cycles (one turn of its loop) after it began.
	CHECK_AT_MOST ^/8 + 4 + 2 * SCREEN_COLUMNS/, ^/HBLANK_MIN_CYCLES + VRAM_FREE_CYCLES - 4/, Check_failed_VramClearRow_stores_more_than_an_HBlank_and_mode_2_allow
	CHECK_EQUAL TILE_BLANK, 0, Check_failed_VramClearRow_stores_the_zero_left_by_its_STAT_test

	.area _CODE

; FrameView: called by the frame interrupt at the start of the vertical blank, before the next
; frame is drawn: applies the console's view and the keyboard's window, counts the frame, and on
; the keyboard's first frame and every HINT_FRAMES after it draws the hint bar whose turn it is
; (VRAM is free until the blank ends, some 1,000 M-cycles later).
; Keeps DE and HL, and VRAM's bank. Clobbers AF, BC.
FrameView:
	ldh a,(hScrollY)
	ldh (rSCY),a
	ldh a,(rLCDC)
	ld c,a                  ; C = the window as the last frame showed it
	and #0xFF - LCDC_WIN_ON
	ld b,a
	ldh a,(hKeyboardShown)
	or b
	ldh (rLCDC),a
	and c
	and #LCDC_WIN_ON
	ld b,a                  ; B = LCDC_WIN_ON when the keyboard showed in the last frame too
	ldh a,(hFrames)
	inc a
	ldh (hFrames),a
	ldh a,(hKeyboardShown)
	or a
	ret z
	xor b
	jr z,1$
	xor a                   ; the keyboard's first frame
	ldh (hFrames),a
1$:	ldh a,(hFrames)
	and #HINT_FRAMES - 1
	ret nz
	push de
	push hl
	ldh a,(rVBK)
	ld b,a
	xor a
	ldh (rVBK),a
	ldh a,(hFrames)
	and #HINT_FRAMES
	ld de,#KeyboardHintBar
	jr z,2$
	ld de,#KeyboardHintKeys
2$:	ld hl,#vWinMap
	ld c,#SCREEN_COLUMNS
3$:	ld a,(de)
	inc de
	add a,#TILE_INVERT
	ld (hl+),a
	dec c
	jr nz,3$
	ld a,b
	ldh (rVBK),a
	pop hl
	pop de
	ret

; AwaitBeamAway: waits until the beam is out of the lines B..C - 1 and at least E lines away
; from its next drawing of them, so that stores made in the next E lines' time all show in
; one frame (a line is 114 M-cycles, 228 at double speed). With the LCD off, returns at once.
; Takes B = first line, C = the line past the last (B < C <= LY_VBLANK; B = 0, C = LY_VBLANK
; for the whole screen), E = lines (1..B + LY_LAST - C). Clobbers AF, D.
AwaitBeamAway:
	ldh a,(rLCDC)
	add a,a
	ret nc
	ldh a,(rLY)
	ld d,a
	ld a,b
	sub a,d
	jr nc,1$                ; the beam is above them, A lines away
	ld a,d
	cp c
	jr c,AwaitBeamAway      ; in them
	ld a,b
	sub a,d
	add a,#LY_LAST + 1      ; past them: A lines until the next frame comes to them
1$:	cp e
	jr c,AwaitBeamAway
	ret

; VramPut: writes one byte to VRAM once the LCD lets the CPU at it.
; Takes A = byte, HL = VRAM address. Leaves HL + 1, A unchanged. Clobbers F, B.
; The store follows the STAT test within 6 M-cycles, well inside the VRAM_FREE_CYCLES that
; follow a mode 0/1 reading, so it never lands in mode 3.
VramPut:
	ld b,a
1$:	di
	ldh a,(rSTAT)
	and #STAT_BUSY
	jr nz,2$
	ld (hl),b
	ei
	inc hl
	ld a,b
	ret
2$:	ei
	jr 1$

; VramGet: reads one byte of VRAM once the LCD lets the CPU at it.
; Takes HL = VRAM address. Leaves A = the byte. Clobbers F.
VramGet:
	di
	ldh a,(rSTAT)
	and #STAT_BUSY
	jr nz,1$
	ld a,(hl)
	ei
	ret
1$:	ei
	jr VramGet

; VramFill: writes one byte C times to consecutive VRAM addresses.
; Takes A = byte, HL = address, C = count (1..255). Leaves HL past the last byte, C = 0.
; Clobbers F, B.
VramFill:
1$:	call VramPut
	dec c
	jr nz,1$
	ret

; VramClearRow: writes SCREEN_COLUMNS blank tiles from HL on, all in one LCD window: at the start
; of an HBlank (which with mode 2 after it leaves VRAM free for HBLANK_MIN_CYCLES +
; VRAM_FREE_CYCLES), or in VBlank with a whole line of it left. Waits about 50 M-cycles on
; average, with interrupts held off for at most the last 63 of them.
; Takes HL = address. Leaves HL past the last tile. Clobbers AF.
VramClearRow:
	di
	ldh a,(rSTAT)
	and #STAT_MODE_MASK
	cp #STAT_MODE_VBLANK
	jr nz,1$
	; Lines 144..152: the rest of the line, line 153 and a mode 2 are left.
	ldh a,(rLY)
	sub a,#LY_VBLANK
	cp #LY_LAST - LY_VBLANK
	jr nc,1$
	xor a
	jr 4$
	; Wait for a mode 2 or 3, then for the mode 0 after it: the HBlank has just begun. An
	; interrupt between the two would leave an HBlank begun long ago: start again then.
1$:	ei
2$:	ldh a,(rSTAT)
	and #STAT_BUSY
	jr z,2$
	di
	ldh a,(rSTAT)
	and #STAT_BUSY
	jr z,1$
3$:	ldh a,(rSTAT)
	and #STAT_BUSY
	jr nz,3$
	; A = 0 = TILE_BLANK
4$:	.rept SCREEN_COLUMNS
	ld (hl+),a
	.endm
	ei
	ret

; LcdOff: switches the LCD off, waiting for vertical blank first as the hardware requires.
; Clobbers AF.
LcdOff:
	ldh a,(rLCDC)
	add a,a
	ret nc
1$:	di
	ldh a,(rLY)
	cp #LY_VBLANK
	jr nc,2$
	ei
	jr 1$
2$:	xor a
	ldh (rLCDC),a
	ei
	ret

; LcdOn: switches the LCD on with the background shown (no objects, see HBLANK_MIN_CYCLES) and
; the keyboard window hidden, and returns once line 0 is over: that first line has no mode 2,
; so the VRAM_FREE_CYCLES that VramPut and VramClearRow count on after a mode 0 reading start
; with line 1.
; Clobbers AF.
LcdOn:
	ld a,#LCDC_ON | LCDC_WIN_9C00 | LCDC_TILES_8000 | LCDC_BG_ON
	ldh (rLCDC),a
1$:	ldh a,(rLY)
	or a
	jr z,1$
	ret

; ClearBgMap: fills the whole background map with blank tiles, and on a colour model gives every
; cell of it ink, so that no bar or selection left in the accent colours what comes next. The LCD
; must be off.
; Clobbers AF, HL.
ClearBgMap:
	ld hl,#vBgMap
1$:	xor a
	ld (hl+),a
	ld a,h
	cp #>vWinMap
	jr nz,1$
	ldh a,(hModel)
	or a
	ret z
	ld a,#1
	ldh (rVBK),a
	ld hl,#vBgMap
	CHECK_EQUAL ATTR_INK, 0, Check_failed_ClearBgMap_gives_ATTR_INK_as_0
2$:	xor a
	ld (hl+),a
	ld a,h
	cp #>vWinMap
	jr nz,2$
	xor a
	ldh (rVBK),a
	ret
