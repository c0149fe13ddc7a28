; Joypad polling with press detection: screens act on the press of a button, not while it
; is held, so a tool or a player gets one action per press.

	.module joypad
	.include "hardware.inc"
	.include "memory.inc"

	.globl ReadJoypad

	.area _CODE

; ReadJoypad: reads all eight buttons and updates hJoyHeld and hJoyPressed.
; Leaves A = hJoyPressed, the buttons that went down since the last call (PAD_* bits).
; Clobbers F, B.
ReadJoypad:
	ld a,#P1_DPAD
	ldh (rP1),a
	; The matrix needs a few reads to settle after a select.
	ldh a,(rP1)
	ldh a,(rP1)
	cpl
	and #0x0F
	swap a
	ld b,a
	ld a,#P1_BUTTONS
	ldh (rP1),a
	ldh a,(rP1)
	ldh a,(rP1)
	ldh a,(rP1)
	ldh a,(rP1)
	cpl
	and #0x0F
	or b
	ld b,a
	ld a,#P1_NONE
	ldh (rP1),a
	ldh a,(hJoyHeld)
	cpl
	and b
	ldh (hJoyPressed),a
	ld a,b
	ldh (hJoyHeld),a
	ldh a,(hJoyPressed)
	ret
