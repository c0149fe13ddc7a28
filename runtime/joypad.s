; Joypad polling with press detection. The frame interrupt polls the buttons at the start of
; every vertical blank, while a program runs too, so the held state is always the buttons' own:
; a button held when a screen closed and let go while the program ran is seen going up, and its
; next press counts. Screens act on the press of a button, not while it is held, so a tool or a
; player gets one action per press.
;
; A poll that finds buttons newly down queues them, one entry a poll, and the screens take the
; entries in order, each once: presses made while a program computes are typed when the keyboard
; comes up, as on any keyboard with type-ahead, and none is merged into another. hPressHead and
; hPressTail count the entries queued and taken, modulo 256, as the serial ring's counters do:
; the queue holds head - tail, the oldest at hPressQueue + (tail mod PRESS_QUEUE_SIZE). Only the
; frame interrupt moves the head, only NextPresses and DropPresses the tail. A poll that finds
; PRESS_QUEUE_SIZE entries waiting is dropped.

	.module joypad
	.include "hardware.inc"
	.include "memory.inc"

	.globl NextPresses, DropPresses, FrameView
	.globl FrameInterrupt     ; for the runtime bench, which counts its cycles apart

	; Counters modulo 256 tell a full queue from an empty one only for sizes up to 128.
	CHECK_EQUAL ^/PRESS_QUEUE_SIZE & (PRESS_QUEUE_SIZE - 1)/, 0, Check_failed_the_press_queue_size_is_not_a_power_of_two
	CHECK_AT_MOST PRESS_QUEUE_SIZE, 128, Check_failed_the_press_queue_is_larger_than_its_counters_allow
	; An entry's address is its low byte (ldh (c)), with no carry into the high one.
	CHECK_AT_MOST ^/(hPressQueue & 0xFF) + PRESS_QUEUE_SIZE/, 0x100, Check_failed_the_press_queue_crosses_a_page

	.area VBLANK_VECTOR (ABS)

; The frame interrupt: it may come between any two instructions of the interpreter, so it keeps
; every register, flags included (the interpreter's whole state is in BC, DE and H). 132
; M-cycles a frame, FrameView and the CPU's jump to the vector included: 0.75% of the CPU's time,
; 0.38% at double speed (25 more in a frame that queues a press; more where FrameView draws a bar).
	.org VBLANK_VECTOR
	jp FrameInterrupt

	.area _CODE

FrameInterrupt:
	push af
	push bc
	call FrameView          ; first: the blank has only begun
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
	ld b,a                  ; B = the buttons down now (PAD_* bits)
	ld a,#P1_NONE
	ldh (rP1),a
	ldh a,(hJoyHeld)
	cpl
	and b
	ld c,a                  ; C = the buttons newly down
	ld a,b
	ldh (hJoyHeld),a
	ld a,c
	or a
	jr z,9$
	ld b,a
	; The queue is full when the head is PRESS_QUEUE_SIZE ahead of the tail.
	ldh a,(hPressTail)
	add a,#PRESS_QUEUE_SIZE
	ld c,a
	ldh a,(hPressHead)
	cp c
	jr z,9$
	inc a
	ldh (hPressHead),a
	dec a
	and #PRESS_QUEUE_SIZE - 1
	add a,#<hPressQueue
	ld c,a
	ld a,b
	ldh (c),a
9$:	pop bc
	pop af
	reti

; NextPresses: takes the oldest entry of the queue, the buttons newly down at one poll, and waits
; for one when there is none: a press already queued is taken at once, with no frame lost.
; Leaves A = those buttons (PAD_* bits, at least one). The LCD must be on. Clobbers F, C.
NextPresses:
	; The test and the halt run with interrupts held off, so that a poll between them cannot
	; leave the CPU resting until the next one: halt ends as soon as an interrupt is pending,
	; and ei lets it in after the jr. (If one is pending already, halt repeats the byte after
	; it: ei twice is no harm.)
1$:	di
	ldh a,(hPressTail)
	ld c,a
	ldh a,(hPressHead)
	cp c
	jr nz,2$
	halt
	ei
	jr 1$
2$:	ld a,c
	inc a
	ldh (hPressTail),a
	ld a,c
	and #PRESS_QUEUE_SIZE - 1
	add a,#<hPressQueue
	ld c,a
	ldh a,(c)
	ei
	ret

; DropPresses: forgets the presses not taken yet, for a screen that acts only on presses made
; while it shows. Clobbers A.
DropPresses:
	ldh a,(hPressHead)
	ldh (hPressTail),a
	ret
