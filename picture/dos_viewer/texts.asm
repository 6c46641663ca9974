cpu 8086
; The texts the viewer prints, each ending in "$" as the DOS display-string function takes them.

help_text:
        db "       Command line display overrides:", 13, 10
        db "       /CGA - CGA card", 13, 10
        db "       /EGA - EGA card", 13, 10
        db "       /VGA - VGA and super VGA cards", 13, 10
        db "       /HER - Hercules monochrome card", 13, 10
        db "       /PAR - Paradise super VGA 640 by 480 - 512K or better", 13, 10
        db "       /OAK - Oak Technologies super VGA 640 by 480 - 512K or better", 13, 10
        db "       /ATI - ATI super VGA 640 by 480 - 512K or better", 13, 10
        db "       /TRI - Trident 8900 super VGA 640 by 480 - 512K or better", 13, 10
        db "       /TNG - Tseng Labs 4000 super VGA 640 by 480 - 512K or better", 13, 10
        db "       /VSA - VESA 640 by 480 - 512K or better", 13, 10
        db "       /VER - Displays version information", 13, 10
        db "       /DIS - Disables return to text mode", 13, 10
        db "       /Wnn - Wait nn seconds (00-99) and then exit", 13, 10
        db "       /KEY - Allows /Wnn switch to be interrupted by a keypress", 13, 10
        db "       /FAD - Fade in and out (VGA only)", 13, 10
        db "$"

version_notice:
        db "This is a self executing picture created by ImagoLithoCraft, from Corvenna", 13, 10
        db "Plateworks, 212 Harrowmere Road, Tessendale, Norland Reach. The version", 13, 10
        db "number of the software in this picture is 1.5.", 13, 10
        db "$"

no_adapter_message:
        db "No graphics card available", 13, 10, "$"
unsuitable_adapter_message:
        db "Inappropriate video card.", 13, 10, "$"
