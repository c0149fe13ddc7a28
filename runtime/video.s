; LCD and VRAM helpers. The LCD runs with interrupts off, so everything here polls LY and
; STAT instead of waiting for an interrupt.

	.module video
	.include "hardware.inc"
	.include "memory.inc"

	.globl VramPut, VramFill, WaitFrame, LcdOff, LcdOn, ClearBgMap

	.area _CODE

; VramPut: writes one byte to VRAM once the LCD lets the CPU at it.
; Takes A = byte, HL = VRAM address. Leaves HL + 1, A unchanged. Clobbers F, B.
; The store follows the STAT test within 6 M-cycles, well inside the 20 M-cycles of mode 2
; that come at the earliest after a mode 0/1 reading, so it never lands in mode 3.
VramPut:
	ld b,a
1$:	ldh a,(rSTAT)
	and #STAT_BUSY
	jr nz,1$
	ld (hl),b
	inc hl
	ld a,b
	ret

; VramFill: writes one byte C times to consecutive VRAM addresses.
; Takes A = byte, HL = address, C = count (1..255). Leaves HL past the last byte, C = 0.
; Clobbers F, B.
VramFill:
1$:	call VramPut
	dec c
	jr nz,1$
	ret

; WaitFrame: waits for the start of the next vertical blank. The LCD must be on.
; Clobbers AF.
WaitFrame:
1$:	ldh a,(rLY)
	cp #LY_VBLANK
	jr z,1$
2$:	ldh a,(rLY)
	cp #LY_VBLANK
	jr nz,2$
	ret

; LcdOff: switches the LCD off, waiting for vertical blank first as the hardware requires.
; Clobbers AF.
LcdOff:
	ldh a,(rLCDC)
	add a,a
	ret nc
1$:	ldh a,(rLY)
	cp #LY_VBLANK
	jr c,1$
	xor a
	ldh (rLCDC),a
	ret

; LcdOn: switches the LCD on with the background shown and the keyboard window hidden.
; Clobbers AF.
LcdOn:
	ld a,#LCDC_ON | LCDC_WIN_9C00 | LCDC_TILES_8000 | LCDC_BG_ON
	ldh (rLCDC),a
	ret

; ClearBgMap: fills the whole background map with blank tiles. The LCD must be off.
; Clobbers AF, HL.
ClearBgMap:
	ld hl,#vBgMap
1$:	xor a
	ld (hl+),a
	ld a,h
	cp #>vWinMap
	jr nz,1$
	ret
